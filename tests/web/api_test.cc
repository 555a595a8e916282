// serve::answer() without a socket: which addresses and methods it takes,
// what each answer's type is, where a refused input's error belongs, and
// that the page labels every input as the dialogue prompts for it.
#include "web/serve/api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "csv_records.h"
#include "web/serve/page.h"

namespace serve {
namespace {

constexpr std::string_view kProfile =
    "family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25";

std::string header(const Answer& a, std::string_view name) {
  for (const auto& [n, v] : a.headers) {
    if (n == name) return v;
  }
  return "";
}

struct RouteCase {
  const char* method;
  std::string target;
  int status;
  const char* content_type;
  const char* allow;  // the Allow header of a 405
};

TEST(Answer, AddressesMethodsAndTypes) {
  const std::string p(kProfile);
  const RouteCase kCases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8", ""},
      {"HEAD", "/", 200, "text/html; charset=utf-8", ""},
      {"GET", "/deckprop.js", 200, "text/javascript; charset=utf-8", ""},
      {"GET", "/deckprop.css", 200, "text/css; charset=utf-8", ""},
      {"GET", "/api/grades", 200, "application/json; charset=utf-8", ""},
      {"GET", "/api/calc?" + p, 200, "application/json; charset=utf-8", ""},
      {"GET", "/api/calc.csv?" + p, 200, "text/csv; charset=utf-8", ""},
      {"GET", "/api/drawing.svg?" + p, 200, "image/svg+xml; charset=utf-8", ""},
      {"GET", "/api/drawing.svg?" + p + "&view=sheet", 200,
       "image/svg+xml; charset=utf-8", ""},
      {"GET", "/api/report.html?" + p, 200, "text/html; charset=utf-8", ""},
      {"GET", "/api/calc.xlsx?" + p, 200,
       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ""},
      {"GET", "/api/drawing.dxf?" + p, 200, "image/vnd.dxf", ""},
      {"GET", "/api/drawing.dxf?" + p + "&view=sheet", 200, "image/vnd.dxf",
       ""},
      {"GET", "/api/drawing.dxf?" + p + "&view=side", 400,
       "application/json; charset=utf-8", ""},
      {"GET", "/api/calc.xlsx?" + p + "&t=1.2x", 400,
       "application/json; charset=utf-8", ""},
      // Former mistakes a client could make.
      {"POST", "/api/calc?" + p, 405, "application/json; charset=utf-8",
       "GET, HEAD"},
      {"DELETE", "/", 405, "application/json; charset=utf-8", "GET, HEAD"},
      {"GET", "/api/table", 405, "application/json; charset=utf-8", "POST"},
      // Methods no address takes, whatever their target.
      {"TRACE", "/", 405, "application/json; charset=utf-8", "GET, HEAD"},
      {"FOO", "/api/table", 405, "application/json; charset=utf-8", "POST"},
      {"CONNECT", "example.org:443", 405, "application/json; charset=utf-8",
       "GET, HEAD, POST"},
      {"OPTIONS", "*", 405, "application/json; charset=utf-8",
       "GET, HEAD, POST"},
      {"TRACE", "/nothing", 404, "application/json; charset=utf-8", ""},
      {"GET", "/api/calc/", 404, "application/json; charset=utf-8", ""},
      {"GET", "/index.html", 404, "application/json; charset=utf-8", ""},
      {"GET", "/../etc/passwd", 404, "application/json; charset=utf-8", ""},
      {"GET", "/api/%63alc?" + p, 404, "application/json; charset=utf-8", ""},
      {"GET", "http://host/api/calc?" + p, 400,
       "application/json; charset=utf-8", ""},
      // The page takes the deck in its own address, read strictly.
      {"GET", "/?family=steel&t=1.6", 200, "text/html; charset=utf-8", ""},
      {"GET", "/?t=%zz", 400, "application/json; charset=utf-8", ""},
      {"GET", "/api/figures?" + p, 200, "application/json; charset=utf-8", ""},
      {"GET", "/api/drawing.svg?" + p + "&view=side", 400,
       "application/json; charset=utf-8", ""},
  };
  for (const RouteCase& c : kCases) {
    const Answer a = answer({c.method, c.target, ""});
    EXPECT_EQ(a.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(a.content_type, c.content_type) << c.method << " " << c.target;
    EXPECT_EQ(header(a, "Allow"), c.allow) << c.method << " " << c.target;
    EXPECT_FALSE(a.body.empty()) << c.method << " " << c.target;
  }
}

struct InputCase {
  std::string query;
  int status;
  const char* field;  // in the body's error ("" for a fault)
};

// Each refused or faulting profile names the input the page shows it by.
TEST(Answer, ErrorsNameTheirInput) {
  const auto with = [](std::string_view from, std::string_view to) {
    std::string q(kProfile);
    q.replace(q.find(from), from.size(), to);
    return q;
  };
  const InputCase kCases[] = {
      {with("t=1.2", "t=1.2x"), 400, "t"},
      {with("&w=600", ""), 400, "w"},
      {with("b2=58", "b2="), 400, "b2"},
      {with("d=25", "d=12345678901"), 400, "d"},
      {with("family=steel", "family=iron"), 400, "family"},
      {with("family=steel", "family=coated"), 400, "grade"},
      {with("family=steel", "family=coated&grade=ZPK81"), 400, "grade"},
      {std::string(kProfile) + "&grade=ZPK80", 400, "grade"},
      {std::string(kProfile) + "&kind=decks", 400, "kind"},
      {std::string(kProfile) + "&name=" + std::string(21, 'A'), 400, "name"},
      {std::string(kProfile) + "&name=%F0%9F%98%80", 400, "name"},  // no CP932
      {std::string(kProfile) + "&colour=red", 400, "colour"},
      // What cannot be a deck is refused by the dimension it breaks.
      {with("h=75", "h=0"), 400, "h"},
      {with("b0=200", "b0=0"), 400, "b0"},
      {with("b2=58", "b2=1"), 400, "b2"},  // the bends do not fit
      // A fault no dimension alone is to blame for: IPS = W / B0 * IP
      // overflows.
      {with("w=600", "w=3E38"), 422, ""},
  };
  const auto body_field = [](const std::string& body) {
    const std::string lead = "\"field\": \"";
    const std::size_t at = body.find(lead);
    if (at == std::string::npos) return std::string();
    const std::size_t begin = at + lead.size();
    return body.substr(begin, body.find('"', begin) - begin);
  };
  for (const InputCase& c : kCases) {
    const Answer a = answer({"GET", "/api/calc?" + c.query, ""});
    EXPECT_EQ(a.status, c.status) << c.query;
    const std::string named = body_field(a.body);
    EXPECT_EQ(named, c.field) << c.query << "\n" << a.body;
  }
}

// Every error object gives its words in Japanese too (message_ja), the
// English where the system has no Japanese words for it; a table's error
// column is in Japanese when asked (language=ja), its other cells the same.
TEST(Answer, ErrorsInJapaneseToo) {
  const std::string p(kProfile);
  std::string flat = p;
  flat.replace(flat.find("h=75"), 4, "h=0");
  const Answer refused = answer({"GET", "/api/figures?" + flat, ""});
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.body.find(
                "\"field\": \"h\", \"message_ja\": \"H は 0 より大きくし"
                "てください\"}"),
            std::string::npos)
      << refused.body;
  std::string overflowing = p;
  overflowing.replace(overflowing.find("w=600"), 5, "w=3E38");
  const Answer fault = answer({"GET", "/api/figures?" + overflowing, ""});
  EXPECT_EQ(fault.status, 422);
  EXPECT_EQ(fault.body,
            "{\"error\": {\"code\": \"M6104\", \"message\": "
            "\"floating-point error: overflow\", \"field\": null, "
            "\"message_ja\": \"計算は浮動小数点の例外で止まりました: "
            "オーバーフロー\"}}\n");
  const Answer unknown = answer({"GET", "/api/calc?" + p + "&colour=red", ""});
  EXPECT_NE(unknown.body.find("\"message\": \"unknown query parameter "
                              "'colour'\", \"field\": \"colour\", "
                              "\"message_ja\": \"unknown query parameter "
                              "'colour'\"}"),
            std::string::npos)
      << unknown.body;

  const std::string table =
      "family,name,kind,t,W,H,B0,B1,B2,F0,D\n"
      "steel,A,DECK,1.2,600,0,200,118,58,20,25\n"
      "steel,B,DECK,1.2,3E38,75,200,118,58,20,25\n";
  struct Language {
    std::string_view query;
    std::string_view refused;
    std::string_view faulted;
  };
  const Language languages[] = {
      {"", "table.csv:2: column H: H must be more than 0",
       "table.csv:3: M6104 floating-point error: overflow"},
      {"?language=en", "table.csv:2: column H: H must be more than 0",
       "table.csv:3: M6104 floating-point error: overflow"},
      {"?language=ja", "table.csv:2: column H: H は 0 より大きくしてください",
       "table.csv:3: M6104 計算は浮動小数点の例外で止まりました: "
       "オーバーフロー"},
  };
  const Answer english = answer({"POST", "/api/table", table});
  const std::vector<std::vector<std::string>> english_rows =
      csv_records(english.body);
  for (const Language& l : languages) {
    SCOPED_TRACE(std::string(l.query));
    const Answer a =
        answer({"POST", "/api/table" + std::string(l.query), table});
    EXPECT_EQ(a.status, 200);
    const std::vector<std::vector<std::string>> rows = csv_records(a.body);
    ASSERT_EQ(rows.size(), 3U);
    ASSERT_EQ(rows[0].back(), "error");
    EXPECT_EQ(rows[1].back(), l.refused);
    EXPECT_EQ(rows[2].back(), l.faulted);
    // Every other cell is the English table's.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), english_rows[r].size());
      EXPECT_TRUE(std::equal(rows[r].begin(), rows[r].end() - 1,
                             english_rows[r].begin()));
    }
  }
  const Answer french = answer({"POST", "/api/table?language=fr", table});
  EXPECT_EQ(french.status, 400);
  EXPECT_NE(french.body.find("\"field\": \"language\""), std::string::npos);
}

TEST(Answer, RefusesBodiesAndTablesOverTheirLimits) {
  const std::string big(kMaxBodyBytes + 1, 'x');
  EXPECT_EQ(answer({"POST", "/api/table", big}).status, 413);
  // The limit counts rows, whichever line ends they have; each row is
  // computed.
  for (const std::string_view end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
    std::string rows = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade";
    rows += end;
    for (std::size_t i = 0; i < kMaxTableRows; ++i) {
      rows += "steel,A,DECK,1.2,600,75,200,118,58,20,25,";
      rows += end;
    }
    const Answer all = answer({"POST", "/api/table", rows});
    EXPECT_EQ(all.status, 200);
    std::size_t rows_out = 0;  // the CSV's rows end in CR LF
    for (std::size_t at = all.body.find("\r\n"); at != std::string::npos;
         at = all.body.find("\r\n", at + 2)) {
      ++rows_out;
    }
    EXPECT_EQ(rows_out, kMaxTableRows + 1);
    rows += "steel,A,DECK,1.2,600,75,200,118,58,20,25";  // one row too many
    EXPECT_EQ(answer({"POST", "/api/table", rows}).status, 413);
  }
  EXPECT_EQ(answer({"POST", "/api/table?format=xml", "a"}).status, 400);
  EXPECT_EQ(answer({"POST", "/api/table", ""}).status, 400);  // no header
  EXPECT_EQ(answer({"GET", "/api/calc?" + std::string(kProfile), "x"}).status,
            400);
}

// A name that begins as a formula does is a text cell of the CSV, after an
// apostrophe; the JSON keeps it as it is; a table's too.
TEST(Answer, TheCsvsNameThatBeginsAsAFormulaIsText) {
  struct Case {
    const char* query;  // the name percent-encoded
    const char* name;
    const char* json;
  };
  const Case kCases[] = {
      {"%3DHYPERLINK(%22x%22)", "=HYPERLINK(\"x\")",
       "\"=HYPERLINK(\\\"x\\\")\""},
      {"%2B1%2B1", "+1+1", "\"+1+1\""},
      {"-1%2B1", "-1+1", "\"-1+1\""},
      {"%40SUM(A1)", "@SUM(A1)", "\"@SUM(A1)\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string query = std::string(kProfile) + "&name=" + c.query;
    const Answer csv = answer({"GET", "/api/calc.csv?" + query, ""});
    ASSERT_EQ(csv.status, 200) << csv.body;
    const std::vector<std::vector<std::string>> rows = csv_records(csv.body);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), rows[1].size());
    ASSERT_EQ(rows[0][1], "name");
    EXPECT_EQ(rows[1][1], "'" + std::string(c.name));
    EXPECT_EQ(rows[1][0], "steel");
    EXPECT_EQ(rows[1][3], "1.2");  // t_mm, a number
    const Answer json = answer({"GET", "/api/calc?" + query, ""});
    EXPECT_NE(json.body.find("\"name\": " + std::string(c.json)),
              std::string::npos)
        << json.body;
  }
  std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D\n";
  for (const Case& c : kCases) {
    std::string quoted;
    for (const char ch : std::string_view(c.name)) {
      quoted += ch == '"' ? "\"\"" : std::string(1, ch);
    }
    table += "steel,\"" + quoted + "\",DECK,1.2,600,75,200,118,58,20,25\n";
  }
  const Answer csv = answer({"POST", "/api/table", table});
  ASSERT_EQ(csv.status, 200) << csv.body;
  const std::vector<std::vector<std::string>> rows = csv_records(csv.body);
  ASSERT_EQ(rows.size(), std::size(kCases) + 1);
  ASSERT_EQ(rows[0][2], "name");
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(rows[i + 1][2], "'" + std::string(kCases[i].name));
  }
}

// The report page holds its style sheet inline: its policy allows that one
// by its hash, and no script (the browser test sees the style applied).
// The workbook and the drawing for CAD come as files to save, the workbook
// a zip of the spreadsheet's parts, the drawing DXF of release 12; a
// faulting profile has neither. Both are named after the deck.
TEST(Answer, OfficeDownloadsAreFiles) {
  const std::string p(kProfile);
  const Answer book = answer({"GET", "/api/calc.xlsx?" + p, ""});
  EXPECT_EQ(header(book, "Content-Disposition"),
            "attachment; filename=\"deck_t1.2.xlsx\"; "
            "filename*=UTF-8''deck_t1.2.xlsx");
  EXPECT_TRUE(book.body.starts_with("PK\x03\x04"));
  EXPECT_NE(book.body.find("xl/worksheets/sheet1.xml"), std::string::npos);
  EXPECT_NE(book.body.find("xl/worksheets/sheet2.xml"), std::string::npos);
  const Answer dxf = answer({"GET", "/api/drawing.dxf?" + p, ""});
  EXPECT_EQ(header(dxf, "Content-Disposition"),
            "attachment; filename=\"deck_t1.2.dxf\"; "
            "filename*=UTF-8''deck_t1.2.dxf");
  EXPECT_TRUE(dxf.body.starts_with("  0\nSECTION\n  2\nHEADER\n"));
  EXPECT_NE(dxf.body.find("\nAC1009\n"), std::string::npos);
  EXPECT_TRUE(dxf.body.ends_with("  0\nEOF\n"));
  std::string wide = p;
  wide.replace(wide.find("w=600"), 5, "w=3E38");
  EXPECT_EQ(answer({"GET", "/api/drawing.dxf?" + wide, ""}).status, 422);
  const Answer faulted = answer({"GET", "/api/calc.xlsx?" + wide, ""});
  EXPECT_EQ(faulted.status, 422);
  EXPECT_TRUE(faulted.body.starts_with("PK"));  // with the fault's row
}

TEST(Answer, TheReportsPolicyAllowsItsOwnStyleOnly) {
  const Answer a =
      answer({"GET", "/api/report.html?" + std::string(kProfile), ""});
  const std::string policy = header(a, "Content-Security-Policy");
  EXPECT_TRUE(policy.starts_with("default-src 'none'; style-src 'sha256-"))
      << policy;
  EXPECT_EQ(policy.find("script"), std::string::npos) << policy;
  EXPECT_EQ(policy.find("unsafe"), std::string::npos) << policy;
  EXPECT_NE(a.body.find("<style>"), std::string::npos);
}

TEST(Answer, GradesAreTheGradeTable) {
  const Answer a = answer({"GET", "/api/grades", ""});
  EXPECT_EQ(a.body,
            "{\"grades\": [{\"code\": \"ZPK00\", \"Teq_mm\": 0}, "
            "{\"code\": \"ZPK40\", \"Teq_mm\": 0.022}, "
            "{\"code\": \"ZPK60\", \"Teq_mm\": 0.033}, "
            "{\"code\": \"ZPK80\", \"Teq_mm\": 0.044}, "
            "{\"code\": \"ZPK100\", \"Teq_mm\": 0.056}, "
            "{\"code\": \"ZPK120\", \"Teq_mm\": 0.066}, "
            "{\"code\": \"ZPK200\", \"Teq_mm\": 0.111}]}\n");
}

// The dimensions are labelled with the dialogue's prompts, and every input
// of the page has a label that names it.
TEST(Page, LabelsEveryInput) {
  const std::string html(page_html());
  const char* kPrompts[][2] = {
      {"t", "板厚 t(mm)"},          {"w", "働き幅 W(mm)"},
      {"h", "高さ H(mm)"},          {"b0", "板幅（ピッチ）B0(mm)"},
      {"b1", "板幅（溝上）B1(mm)"}, {"b2", "板幅（溝下）B2(mm)"},
      {"f0", "端部 F0(mm)"},        {"d", "端部 D(mm)"},
  };
  for (const auto& [id, prompt] : kPrompts) {
    EXPECT_NE(
        html.find("<label for=\"" + std::string(id) + "\" data-t=\"" + id +
                  "\">" + prompt + "</label><input id=\"" + id + "\""),
        std::string::npos)
        << id;
  }
  // The id of every <input> and <select>.
  std::set<std::string> ids;
  for (const std::string tag : {"<input ", "<select "}) {
    for (std::size_t at = html.find(tag); at != std::string::npos;
         at = html.find(tag, at + 1)) {
      const std::size_t end = html.find('>', at);
      const std::size_t id = html.find(" id=\"", at);
      ASSERT_LT(id, end) << html.substr(at, end - at);
      ids.insert(html.substr(id + 5, html.find('"', id + 5) - id - 5));
    }
  }
  // family name kind grade, 8 dimensions, view, table, its thickness range
  EXPECT_EQ(ids.size(), 17u);
  for (const std::string& id : ids) {
    EXPECT_NE(html.find("<label for=\"" + id + "\""), std::string::npos) << id;
  }
  // Nothing is loaded from elsewhere.
  EXPECT_EQ(html.find("http"), std::string::npos);
  EXPECT_EQ(std::string(page_script()).find("http"), std::string::npos);
}

}  // namespace
}  // namespace serve

namespace serve {
namespace {

// Downloads are saved under the deck's name and thickness; what cannot be
// in a file name is "_", the UTF-8 name beside the ASCII one.
TEST(Answer, DownloadsNamedAfterTheDeck) {
  struct Case {
    std::string name_parameter;  // as the query carries it
    std::string t;
    std::string disposition;
  };
  const Case kCases[] = {
      {"&name=SD-75", "1.2",
       "attachment; filename=\"SD-75_t1.2.csv\"; "
       "filename*=UTF-8''SD-75_t1.2.csv"},
      {"", "0.8",
       "attachment; filename=\"deck_t0.8.csv\"; "
       "filename*=UTF-8''deck_t0.8.csv"},
      {"&name=A%2FB%20C%22", "1.6",
       "attachment; filename=\"A_B_C__t1.6.csv\"; "
       "filename*=UTF-8''A_B_C__t1.6.csv"},
      // 試験: two characters of three bytes each.
      {"&name=%E8%A9%A6%E9%A8%93", "1.2",
       "attachment; filename=\"___t1.2.csv\"; "
       "filename*=UTF-8''%E8%A9%A6%E9%A8%93_t1.2.csv"},
  };
  for (const Case& c : kCases) {
    const std::string q = "/api/calc.csv?family=steel&t=" + c.t +
                          "&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25" +
                          c.name_parameter;
    const Answer a = answer({"GET", q, ""});
    EXPECT_EQ(a.status, 200) << q;
    EXPECT_EQ(header(a, "Content-Disposition"), c.disposition) << q;
  }
  const Answer figures = answer(
      {"GET", "/api/figures?" + std::string(kProfile) + "&name=SD-75", ""});
  EXPECT_NE(figures.body.find("\"file_name\": \"SD-75_t1.2\""),
            std::string::npos);
}

// The page's figures: the report's label, unit and rounding (the leading
// zero written), calc's place for the full value, and the glossary's words;
// the worked deck's figures to five digits, as worked by hand.
TEST(Answer, FiguresAsTheReportPrintsThem) {
  const Answer a = answer({"GET", "/api/figures?" + std::string(kProfile), ""});
  ASSERT_EQ(a.status, 200);
  const auto entry = [&](std::string_view path) {
    const std::string key = "\"path\": \"" + std::string(path) + "\"";
    const std::size_t at = a.body.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t begin = a.body.rfind('{', at);
    return a.body.substr(begin, a.body.find('}', at) - begin + 1);
  };
  const auto field = [](const std::string& e, std::string_view name) {
    const std::string key = "\"" + std::string(name) + "\": \"";
    const std::size_t at = e.find(key);
    if (at == std::string::npos) return std::string("(none)");
    const std::size_t begin = at + key.size();
    return e.substr(begin, e.find('"', begin) - begin);
  };
  struct Case {
    std::string_view path;
    std::string_view label, unit;
    double by_hand;  // five significant digits
    int decimals;
  };
  const Case kCases[] = {
      {"per_pitch.full_section.IX_cm4", "IX", "cm4", 30.824, 4},
      {"per_pitch.full_section.CY0_cm", "CY0", "cm", 4.0480, 4},
      {"per_pitch.effective_50t.ZXE_bottom_cm3", "ZX", "cm3", 7.3457, 4},
      {"per_metre.full_section.ZXM_bottom_cm3", "ZX", "cm3", 38.073, 4},
      {"technical_data.angles.BETA_DEG", "BETA", "DEG", 0.85120, 5},
      {"technical_data.grooves.X2_cm", "X2", "cm", 4.0885, 4},
      {"input.t_mm", "T", "mm", 1.2, 2},
  };
  for (const Case& c : kCases) {
    const std::string e = entry(c.path);
    ASSERT_FALSE(e.empty()) << c.path;
    EXPECT_EQ(field(e, "label"), c.label) << c.path;
    EXPECT_EQ(field(e, "unit"), c.unit) << c.path;
    const std::string text = field(e, "text");
    EXPECT_NE(text.front(), '.') << c.path << ": " << text;
    const std::size_t point = text.find('.');
    ASSERT_NE(point, std::string::npos) << c.path;
    EXPECT_EQ(text.size() - point - 1, static_cast<std::size_t>(c.decimals))
        << c.path << ": " << text;
    EXPECT_NEAR(std::stod(text), c.by_hand, 0.5e-4 * c.by_hand)
        << c.path << ": " << text;
  }
  EXPECT_EQ(field(entry("per_pitch.full_section.IX_cm4"), "meaning_en"),
            "second moment of area about the centroidal axis");
  EXPECT_EQ(field(entry("per_pitch.full_section.ZX_top_cm3"), "meaning_en"),
            "section modulus to the top fibre, IX over H less the centroid "
            "height");
  // A DECK sheet has no KEYS figures; a KEYS sheet has them.
  EXPECT_TRUE(entry("technical_data.per_sheet_keys.LSK_mm").empty());
  const Answer keys = answer(
      {"GET", "/api/figures?" + std::string(kProfile) + "&kind=KEYS", ""});
  EXPECT_NE(
      keys.body.find("\"path\": \"technical_data.per_sheet_keys.LSK_mm\""),
      std::string::npos);
}

}  // namespace
}  // namespace serve
