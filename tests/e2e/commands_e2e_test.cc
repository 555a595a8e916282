// deckprop calc and deckprop table, run as a script would: the report equals
// the dialogue's screen report for the same answers, the JSON and CSV
// figures are the floats the computation stores, and a table's good,
// faulting and unreadable rows each give their row.
//
// Compiled as UTF-8 (not code page 932): its texts are the commands' own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "byte_strings.h"
#include "core/coated_section.h"
#include "core/figure_table.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "csv_records.h"
#include "e2e/harness.h"
#include "text/encoding.h"
#include "text/fixed_field.h"
#include "text/utf8.h"

namespace e2e {
namespace {

// One deck as typed: the same texts go to the dialogue and to calc.
struct Deck {
  std::string_view family;  // "steel" or "coated"
  std::string_view name;
  std::string_view kind;
  std::array<std::string_view, 8> answers;  // t W H B0 B1 B2 F0 D
  std::string_view grade;                   // coated only
  std::array<float, 8> values;              // the answers' values
};

// clang-format off
const Deck kDecks[] = {
    {"steel",  "DP-75 TEST",     "DECK", {"1.2", "600", "75", "200", "118", "58", "20", "25"}, "",
     {1.2f, 600, 75, 200, 118, 58, 20, 25}},
    // Other spellings of the same numbers, as the dialogue reads them.
    {"steel",  "KP-75 TEST",     "KEYS", {"12D-1", "6E2", "75.", "200", " 1 1 8", "58", "20", "2.5E1"}, "",
     {1.2f, 600, 75, 200, 118, 58, 20, 25}},
    {"coated", "SAMPLE DECK 75", "DECK", {"1.2", "600", "75", "200", "118", "58", "20", "25"}, "ZPK80",
     {1.2f, 600, 75, 200, 118, 58, 20, 25}},
    {"coated", "SAMPLE DECK 75", "KEYS", {"1.2E0", "600", "75", "200", "118", "58", "20", "25"}, "ZPK80",
     {1.2f, 600, 75, 200, 118, 58, 20, 25}},
    {"coated", "SAMPLE DECK 100", "DECK", {"0.8", "600", "100", "200", "118", "58", "20", "25"}, "ZPK120",
     {0.8f, 600, 100, 200, 118, 58, 20, 25}},
};
// clang-format on

constexpr std::string_view kOptions[8] = {"--t",  "--w",  "--h",  "--b0",
                                          "--b1", "--b2", "--f0", "--d"};

std::vector<std::string> calc_args(const Deck& d, std::string_view format) {
  std::vector<std::string> args = {"calc",   std::string(d.family),
                                   "--name", std::string(d.name),
                                   "--kind", std::string(d.kind)};
  for (int i = 0; i < 8; ++i) {
    args.emplace_back(kOptions[i]);
    args.emplace_back(d.answers[static_cast<std::size_t>(i)]);
  }
  if (!d.grade.empty()) {
    args.emplace_back("--grade");
    args.emplace_back(d.grade);
  }
  args.emplace_back("--format");
  args.emplace_back(format);
  return args;
}

// The dialogue's keyboard lines for one screen report of the deck, and the
// ends of the follow-up and main menus.
std::string dialogue_input(const Deck& d) {
  std::string in = "\n";  // the title's pause
  in += d.family == "steel" ? "1\n" : "2\n";
  in += "2\n";  // the report on the screen
  in += std::string(d.name) + "\n" + std::string(d.kind) + "\n";
  for (std::string_view a : d.answers) in += std::string(a) + "\n";
  if (!d.grade.empty()) in += std::string(d.grade) + "\n";
  in += "\n3\n3\n";  // the report's pause, the end, the end
  return in;
}

// The records of the dialogue's screen report: the bytes between the
// screen clear before it and the pause after it, split at each CR LF (the
// first piece closes the clear's line); a record after a page eject (FF BS
// SP CR) follows a form-feed line unless it is the first.
std::vector<std::string> dialogue_report_records(const std::string& screen) {
  const std::string pause = "\r\nPause - ";
  const std::size_t first_pause = screen.find(pause);
  const std::size_t report_pause = screen.find(pause, first_pause + 1);
  const std::size_t clear = screen.rfind("\x1b[2J", report_pause);
  if (report_pause == std::string::npos || clear == std::string::npos) {
    return {};
  }
  const std::string bytes =
      screen.substr(clear + 4, report_pause - (clear + 4));
  std::vector<std::string> pieces;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = bytes.find("\r\n", at);
    pieces.push_back(bytes.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  std::vector<std::string> records;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    std::string r = pieces[i];
    if (r.starts_with("\f\b \r")) {
      if (!records.empty()) records.push_back("\f");
      r.erase(0, 4);
    }
    records.push_back(r);
  }
  return records;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no LF>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(CalcReportTest, EqualsTheDialoguesScreenReport) {
  for (const Deck& d : kDecks) {
    SCOPED_TRACE(std::string(d.family) + " " + std::string(d.kind) + " " +
                 std::string(d.name));
    const Outcome dialogue = run_deckprop(dialogue_input(d));
    ASSERT_EQ(dialogue.status, 0) << dialogue.err;
    const std::vector<std::string> expected =
        dialogue_report_records(dialogue.out);
    ASSERT_GT(expected.size(), 60u);  // two pages

    const Outcome sjis =
        run_deckprop("", {.env = {{"DECKPROP_CONSOLE", "sjis"}},
                          .args = calc_args(d, "report")});
    EXPECT_EQ(sjis.status, 0);
    EXPECT_EQ(sjis.err, "");
    const std::vector<std::string> got = lines_of(sjis.out);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(printable(got[i]), printable(expected[i])) << "line " << i + 1;
    }
    // The steel report ejects a page before its second; the coated one
    // only at its end.
    EXPECT_EQ(std::count(got.begin(), got.end(), "\f"), 1);
    EXPECT_EQ(got.end()[-2] == "\f", d.family == "coated");

    // Without the setting, the same lines in UTF-8.
    const Outcome utf8 = run_deckprop("", {.args = calc_args(d, "report")});
    EXPECT_EQ(utf8.out, to_utf8(sjis.out));
  }
}

TEST(CalcReportTest, WorkedFiguresAreOnTheirLines) {
  const Outcome run =
      run_deckprop("", {.args = calc_args(kDecks[0], "report")});
  const std::vector<std::string> lines = lines_of(run.out);
  // The worked deck's figures as its report prints them.
  for (std::string_view line :
       {"        IX:       30.8241     IX:  28.0525  (cm4)",
        "        ZX:        7.6147     ZX:   7.3457  (cm3)",
        "        A2: 81.7704  (cm2)    X2:  4.0885  (cm)"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

// The number after "KEY": in JSON text, read as a float; empty if absent.
std::string json_number(const std::string& json, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\": ";
  const std::size_t at = json.find(quoted);
  if (at == std::string::npos) return {};
  const std::size_t from = at + quoted.size();
  const std::size_t end = json.find_first_of(",\n}", from);
  return json.substr(from, end - from);
}

float as_float(std::string_view text) {
  float v = -12345;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  EXPECT_EQ(r.ec, std::errc{}) << text;
  EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
  return v;
}

core::DeckProfile profile_of(const Deck& d) {
  core::DeckProfile p;
  p.name.fill(' ');
  std::copy(d.name.begin(), d.name.end(), p.name.begin());
  std::copy(d.kind.begin(), d.kind.end(), p.kind.begin());
  p.grade.fill(' ');
  std::copy(d.grade.begin(), d.grade.end(), p.grade.begin());
  float* const members[8] = {&p.t,  &p.W,  &p.H,  &p.B0,
                             &p.B1, &p.B2, &p.F0, &p.D};
  for (std::size_t i = 0; i < 8; ++i) *members[i] = d.values[i];
  return p;
}

// Every figure of the table for the deck: the JSON number is the library's
// stored float, bit for bit, and the shortest text of it.
template <class Figures>
void expect_json_figures(const Deck& d, const core::DeckProfile& p,
                         const Figures& f, const std::string& json) {
  for (const core::Figure<Figures>& figure : core::figure_table<Figures>()) {
    SCOPED_TRACE(std::string(figure.key));
    const std::string text = json_number(json, figure.key);
    if (!figure.applies(p)) {
      EXPECT_EQ(text, "");
      continue;
    }
    ASSERT_NE(text, "");
    const float expected = figure.get(p, f);
    const float got = as_float(text);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << text << " vs " << expected;
    // No shorter text reads back as the same float.
    char shorter[32];
    for (int digits = 1; digits < 9; ++digits) {
      const int n = std::snprintf(shorter, sizeof shorter, "%.*g", digits,
                                  static_cast<double>(expected));
      if (as_float(std::string_view(shorter, static_cast<std::size_t>(n))) ==
          expected) {
        EXPECT_LE(text.size(), static_cast<std::size_t>(n)) << shorter;
        break;
      }
    }
  }
  (void)d;
}

TEST(CalcJsonTest, FiguresAreTheStoredFloats) {
  for (const Deck& d : kDecks) {
    SCOPED_TRACE(std::string(d.family) + " " + std::string(d.kind) + " " +
                 std::string(d.name));
    const Outcome run = run_deckprop("", {.args = calc_args(d, "json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const core::DeckProfile p = profile_of(d);
    if (d.family == "steel") {
      core::SteelDeckFigures f = core::evaluate_steel_deck(p);
      core::find_top_fibre_moduli(p, f);
      ASSERT_TRUE(f.ok() && f.top.found);
      expect_json_figures(d, p, f, run.out);
    } else {
      const core::GradeAllowance g = core::grade_allowance(p.grade);
      ASSERT_TRUE(g.found);
      core::CoatedDeckFigures f = core::evaluate_coated_deck(p, g.Teq);
      core::find_top_fibre_moduli(p, f);
      ASSERT_TRUE(f.ok() && f.top.found);
      expect_json_figures(d, p, f, run.out);
    }
    EXPECT_NE(run.out.find("\"error\": null"), std::string::npos);
  }
}

// Every figure the report prints, in the JSON, written in its report field
// (Fw.d), is a field of the dialogue's report of the same answers.
template <class Figures>
void expect_printed(const core::DeckProfile& p, const std::string& json,
                    const std::string& dialogue_screen) {
  int printed = 0;
  for (const core::Figure<Figures>& figure : core::figure_table<Figures>()) {
    if (figure.extra || !figure.applies(p)) continue;
    const float value = as_float(json_number(json, figure.key));
    char field[64];
    const std::size_t n = text::format_fixed(value, figure.field.width,
                                             figure.field.decimals, field);
    const std::string text(field, n);
    EXPECT_NE(dialogue_screen.find(text), std::string::npos)
        << figure.key << " as '" << text << "'";
    ++printed;
  }
  EXPECT_GT(printed, 40);
}

TEST(CalcJsonTest, FiguresAreTheDialoguesPrintedValues) {
  for (const Deck& d : kDecks) {
    SCOPED_TRACE(std::string(d.family) + " " + std::string(d.kind) + " " +
                 std::string(d.name));
    const Outcome dialogue = run_deckprop(dialogue_input(d));
    const Outcome json = run_deckprop("", {.args = calc_args(d, "json")});
    const core::DeckProfile p = profile_of(d);
    if (d.family == "steel") {
      expect_printed<core::SteelDeckFigures>(p, json.out, dialogue.out);
    } else {
      expect_printed<core::CoatedDeckFigures>(p, json.out, dialogue.out);
    }
  }
}

// The CSV's header and row as column -> text.
std::vector<std::pair<std::string, std::string>> csv_cells(
    const std::string& csv) {
  std::vector<std::pair<std::string, std::string>> cells;
  const std::size_t header_end = csv.find("\r\n");
  const std::size_t row_end = csv.find("\r\n", header_end + 2);
  std::string header = csv.substr(0, header_end);
  if (header.starts_with("\xEF\xBB\xBF")) header.erase(0, 3);
  const std::string row = csv.substr(header_end + 2, row_end - header_end - 2);
  std::size_t h = 0;
  std::size_t r = 0;
  for (;;) {
    const std::size_t he = header.find(',', h);
    // The worked decks' names have no commas or quotes.
    const std::size_t re = row.find(',', r);
    cells.emplace_back(header.substr(h, he - h), row.substr(r, re - r));
    if (he == std::string::npos || re == std::string::npos) break;
    h = he + 1;
    r = re + 1;
  }
  return cells;
}

TEST(CalcCsvTest, TheSameFiguresAsTheJson) {
  for (const Deck& d : kDecks) {
    const Outcome csv = run_deckprop("", {.args = calc_args(d, "csv")});
    const Outcome json = run_deckprop("", {.args = calc_args(d, "json")});
    ASSERT_EQ(csv.status, 0);
    EXPECT_TRUE(
        csv.out.starts_with("\xEF\xBB\xBF"
                            "family,name,kind,"));
    int figures = 0;
    for (const auto& [column, text] : csv_cells(csv.out)) {
      const std::string in_json = json_number(json.out, column);
      if (in_json.empty() || column.starts_with("error")) continue;
      EXPECT_EQ(text, in_json) << column;
      ++figures;
    }
    EXPECT_GT(figures, 50);
  }
}

// The printable page of each deck, with its drawing and the top fibre's
// moduli, and a faulting deck's page that says the fault, with calc's
// statuses (the page's figures are checked by its own tests).
TEST(CalcHtmlTest, APageForEachDeckAndTheFaultSaid) {
  for (const Deck& d : kDecks) {
    const Outcome page = run_deckprop("", {.args = calc_args(d, "html")});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_TRUE(page.out.starts_with("<!DOCTYPE html>")) << d.name;
    EXPECT_NE(page.out.find("<svg"), std::string::npos) << d.name;
    EXPECT_NE(page.out.find(std::string(d.name)), std::string::npos);
    EXPECT_NE(page.out.find("data-extra=\"ZX_top\""), std::string::npos);
  }
  // A sheet 3E38 mm wide: its second moment IPS = W / B0 * IP overflows
  // the float it is stored in.
  Deck wide = kDecks[0];
  wide.answers[1] = "3E38";  // W
  const Outcome page = run_deckprop("", {.args = calc_args(wide, "html")});
  EXPECT_EQ(page.status, 1);
  EXPECT_EQ(page.err, "deckprop: M6104 floating-point error: overflow\n");
  EXPECT_NE(page.out.find("M6104"), std::string::npos);
  EXPECT_EQ(page.out.find("<svg"), std::string::npos);
}

TEST(CalcJsonTest, TopFibreModuliAndTheCoatedDatums) {
  // The worked steel deck: its centroid lies above mid-height (the upper
  // flange is the wider), so the top fibre's modulus is the larger one:
  // IX / (H/10 - CY0) = 30.8241 / (7.5 - 4.0480) = 8.929.
  const Outcome steel =
      run_deckprop("", {.args = calc_args(kDecks[0], "json")});
  EXPECT_NEAR(as_float(json_number(steel.out, "ZX_top_cm3")), 8.9293f, 5e-4f);
  EXPECT_NEAR(as_float(json_number(steel.out, "ZX_bottom_cm3")), 7.6147f,
              5e-5f);
  // A narrow upper flange (B0 - B1 = 40 against B2 = 120) puts it below.
  const Outcome narrow = run_deckprop(
      "", {.args = {"calc", "steel", "--t", "1",    "--w",      "600",  "--h",
                    "75",   "--b0",  "200", "--b1", "160",      "--b2", "120",
                    "--f0", "20",    "--d", "25",   "--format", "json"}});
  ASSERT_EQ(narrow.status, 0) << narrow.err;
  const float ix = as_float(json_number(narrow.out, "IX_cm4"));
  const float cy0 = as_float(json_number(narrow.out, "CY0_cm"));
  EXPECT_LT(cy0, 3.75f);
  EXPECT_NEAR(as_float(json_number(narrow.out, "ZX_top_cm3")),
              ix / (7.5f - cy0), 1e-3f);
  EXPECT_LT(as_float(json_number(narrow.out, "ZX_top_cm3")),
            as_float(json_number(narrow.out, "ZX_bottom_cm3")));

  // The coated deck: the full section from the nominal faces (H 75), the
  // 50t section from the core's (H1 = H - Teq = 74.956).
  const Outcome coated =
      run_deckprop("", {.args = calc_args(kDecks[2], "json")});
  const float IX = as_float(json_number(coated.out, "IX_cm4"));
  const float CY0 = as_float(json_number(coated.out, "CY0_cm"));
  const float IXE = as_float(json_number(coated.out, "IXE_cm4"));
  const float CY0E = as_float(json_number(coated.out, "CY0E_cm"));
  EXPECT_NEAR(as_float(json_number(coated.out, "ZX_top_cm3")),
              IX / (7.5f - CY0), 1e-3f);
  EXPECT_NEAR(as_float(json_number(coated.out, "ZXE_top_cm3")),
              IXE / (7.4956f - CY0E), 1e-3f);
  EXPECT_NE(coated.out.find("nominal (coated) underside"), std::string::npos);
  EXPECT_NE(coated.out.find("steel core's underside"), std::string::npos);
}

TEST(CalcTest, AFaultGivesTheDialoguesCode) {
  // IPS = W / B0 * IP overflows for a sheet 3E38 mm wide.
  std::vector<std::string> args = calc_args(kDecks[0], "json");
  args[std::find(args.begin(), args.end(), "--w") - args.begin() + 1] = "3E38";
  const Outcome run = run_deckprop("", {.args = args});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "deckprop: M6104 floating-point error: overflow\n");
  EXPECT_NE(run.out.find("\"code\": \"M6104\""), std::string::npos);
  EXPECT_EQ(json_number(run.out, "IX_cm4"), "null");
}

// A profile that cannot be a deck is refused as its options are, before a
// figure is written: exit status 2 and the rule it breaks.
TEST(CalcTest, AProfileThatIsNoDeckIsRefused) {
  struct Case {
    std::string_view option;
    std::string value;
    std::string_view message;
  };
  const Case cases[] = {
      {"--h", "0", "--h: H must be more than 0"},
      {"--h", "-75", "--h: H must be more than 0"},
      {"--b1", "250", "--b1: B1 must be less than B0"},
      {"--h", "2", "--h: H must be more than twice t"},
      {"--b2", "1", "--b2: the bends do not fit the lower flange"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message));
    std::vector<std::string> args = calc_args(kDecks[0], "json");
    args[std::find(args.begin(), args.end(), c.option) - args.begin() + 1] =
        c.value;
    const Outcome run = run_deckprop("", {.args = args});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err.rfind(std::string("deckprop: ") + std::string(c.message), 0),
        0U)
        << run.err;
  }
}

TEST(CalcTest, UsageErrorsExitWithTwo) {
  const std::vector<std::string> good = calc_args(kDecks[2], "json");
  const auto with = [&](std::string_view option, std::string value) {
    std::vector<std::string> a = good;
    const auto it = std::find(a.begin(), a.end(), option);
    if (it == a.end()) {
      a.emplace_back(option);
      a.push_back(std::move(value));
    } else if (value.empty()) {
      a.erase(it, it + 2);
    } else {
      *(it + 1) = std::move(value);
    }
    return a;
  };
  struct Case {
    std::vector<std::string> args;
    std::string_view message;  // part of the one line on standard error
  };
  const Case cases[] = {
      {{"calc"}, "family: required"},
      {{"calc", "wooden"}, "family: 'wooden' is not steel or coated"},
      {{"calc", "steel"}, "--t: required"},
      {with("--frobnicate", "1"), "frobnicate"},
      {with("--d", ""), "--d: required"},
      {with("--kind", "decks"), "--kind: 'decks' is not DECK or KEYS"},
      {with("--grade", "ZPK81"), "--grade: 'ZPK81' is not in the grade table"},
      {with("--grade", ""), "--grade: required for the coated deck"},
      {with("--t", "1..2"), "--t: '1..2' is not a number (F6103"},
      {with("--t", "1,5"),
       "--t: '1,5': a comma ends the number, it is not a decimal point (the "
       "dialogue reads '1')"},
      {with("--w", "600.0000000"), "runs past the dimension's field of 10"},
      {with("--name", "ＡＢＣＤＥＦＧＨＩＪＫ"), "longer than 20 bytes"},
      {with("--format", "xml"), "--format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = run_deckprop("", {.args = c.args});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// A table with good rows, a faulting row and unreadable rows.
const std::string kTable =
    "Family,NAME,kind,t,W,H,B0,B1,B2,F0,D,Grade\r\n"
    "steel,\"DP-75, \"\"test\"\"\",DECK,1.2,600,75,200,118,58,20,25,\r\n"
    "coated,サンプル　デッキ,KEYS,1.2,600,75,200,118,58,20,25,ZPK80\r\n"
    "steel,bad,DECK,1..2,600,75,200,118,58,20,25,\r\n"
    "steel,zero,DECK,1.2,600,0,200,118,58,20,25,\r\n"
    "coated,nograde,DECK,1.2,600,75,200,118,58,20,25,ZPK81\r\n"
    "steel,wide,deck,1.2,3E38,75,200,118,58,20,25,\r\n"
    "steel,empty,DECK,1.2,,75,200,118,58,20,25,\r\n"
    "steel,short,DECK,1.2\r\n"
    "coated,\"two\nlines\",DECK,1.2,600,75,200,118,58,20,25,ZPK80\r\n"
    "steel,last,KEYS,1.2,600,75,200,118,58,20,25,\r\n";

// The fields of a row without quoted commas.
std::vector<std::string> split(const std::string& row, char comma) {
  std::vector<std::string> fields(1);
  for (const char c : row) {
    if (c == comma) {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

// The table's output rows (after the header), split at CR LF outside quotes.
std::vector<std::string> csv_rows(const std::string& csv) {
  std::vector<std::string> rows;
  std::string row;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      rows.push_back(row);
      row.clear();
      ++i;
      continue;
    }
    row.push_back(c);
  }
  if (!row.empty()) rows.push_back(row);
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

TEST(TableTest, GoodFaultingAndBadRows) {
  const Outcome run = run_deckprop(kTable, {.args = {"table"}});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 11u) << run.out;
  // Each row starts with its input line; the error columns end it.
  struct Expected {
    std::string_view start;
    std::string_view end;  // "" : no error
  };
  const Expected expected[] = {
      {"2,\"steel\",\"DP-75, \"\"test\"\"\",\"DECK\",,1.2,600,75,", ",,"},
      {"3,\"coated\",\"サンプル　デッキ\",\"KEYS\",\"ZPK80\",1.2,600,", ",,"},
      {"4,\"steel\",\"bad\"",
       ",\"F6103\",\"stdin:4: column t: '1..2' is not a number (F6103 "
       "invalid REAL)\""},
      // No deck has no height.
      {"5,\"steel\",\"zero\",\"DECK\",,,,,",
       ",\"INPUT\",\"stdin:5: column H: H must be more than 0\""},
      {"6,\"coated\",\"nograde\"",
       ",\"INPUT\",\"stdin:6: column grade: 'ZPK81' is not in the "
       "grade table (ZPK00 to ZPK200)\""},
      // A kind in any case; a sheet so wide that IPS = W / B0 * IP
      // overflows: the row keeps its dimensions.
      {"7,\"steel\",\"wide\",\"DECK\",,1.2,3e+38,75,200,",
       ",\"M6104\",\"stdin:7: M6104 floating-point error: overflow\""},
      {"8,\"steel\",\"empty\"", ",\"INPUT\",\"stdin:8: column W: empty\""},
      {"9,\"steel\",\"short\"",
       ",\"INPUT\",\"stdin:9: the row has 4 fields, the header 12\""},
      // A quote still open at its line's end is that line's error, and the
      // next line is a row of its own (here with a stray quote).
      {"10,\"\",\"\",\"\",,",
       ",\"INPUT\",\"stdin:10: malformed CSV: a quoted field is not closed "
       "on its line\""},
      {"11,\"\",\"\",\"\",,",
       ",\"INPUT\",\"stdin:11: malformed CSV: a quote inside a field that "
       "is not quoted, or text after a field's closing quote\""},
      {"12,\"steel\",\"last\",\"KEYS\",,1.2,", ",,"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].starts_with(expected[i].start)) << rows[i];
    EXPECT_TRUE(rows[i].ends_with(expected[i].end)) << rows[i];
    if (!expected[i].end.starts_with(",,")) {
      // An unreadable or faulting row has no computed figures.
      EXPECT_EQ(rows[i].find(",297."), std::string::npos) << rows[i];
    }
  }
  // Every error row's message, on standard error too.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 8) << run.err;
  EXPECT_NE(run.err.find("deckprop: stdin:7: M6104 floating-point error"),
            std::string::npos);

  // A good row has calc's figures.
  const Outcome calc = run_deckprop("", {.args = calc_args(kDecks[0], "csv")});
  const std::string calc_row = csv_rows(calc.out).at(0);
  const std::string figures = calc_row.substr(calc_row.find(",1.2,"));
  const std::string table_figures = rows[0].substr(rows[0].find(",1.2,"));
  // The table has the coated deck's equivalent section, empty for steel.
  EXPECT_EQ(figures.substr(0, figures.find(",297.")),
            table_figures.substr(0, table_figures.find(",,,,,297.")));
  EXPECT_EQ(figures.substr(figures.find(",297.")),
            table_figures.substr(table_figures.find(",297.")));
}

TEST(TableTest, CodePage932AndUtf8WithAByteOrderMarkGiveTheSameOutput) {
  const Outcome utf8 = run_deckprop(kTable, {.args = {"table"}});
  const Outcome bom =
      run_deckprop("\xEF\xBB\xBF" + kTable, {.args = {"table"}});
  // The code page 932 bytes of the same table: サンプル　デッキ.
  std::string cp932 = kTable;
  const std::string name = "サンプル　デッキ";
  cp932.replace(cp932.find(name), name.size(),
                "\x83\x54\x83\x93\x83\x76\x83\x8B\x81\x40\x83\x66\x83\x62"
                "\x83\x4C");
  const Outcome sjis = run_deckprop(cp932, {.args = {"table"}});
  const Outcome named =
      run_deckprop(cp932, {.args = {"table", "--input-encoding", "cp932"}});
  ASSERT_EQ(utf8.status, 1);
  EXPECT_TRUE(
      utf8.out.starts_with("\xEF\xBB\xBF"
                           "line,family,name,"));
  for (const Outcome* o : {&bom, &sjis, &named}) {
    EXPECT_EQ(o->status, 1);
    EXPECT_EQ(o->out, utf8.out);
    EXPECT_EQ(o->err, utf8.err);
  }
  // The code page 932 table read as UTF-8: its name row is an error row.
  const Outcome wrong =
      run_deckprop(cp932, {.args = {"table", "--input-encoding", "utf-8"}});
  EXPECT_NE(wrong.err.find("stdin:3: column name: not UTF-8 text"),
            std::string::npos)
      << wrong.err;
}

TEST(TableTest, JsonLinesInInputOrder) {
  const Outcome run =
      run_deckprop(kTable, {.args = {"table", "--format", "json"}});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 11u);
  const int input_lines[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with(
        "{\"line\":" + std::to_string(input_lines[i]) + ","))
        << lines[i];
  }
  EXPECT_NE(lines[0].find("\"name\":\"DP-75, \\\"test\\\"\""),
            std::string::npos);
  EXPECT_NE(lines[5].find("\"error\":{\"code\":\"M6104\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"error\":null"), std::string::npos);
}

TEST(TableTest, ThicknessSweep) {
  const std::string table =
      "family,name,kind,W,H,B0,B1,B2,F0,D\n"
      "steel,DP-75,DECK,600,75,200,118,58,20,25\n";
  const Outcome run =
      run_deckprop(table, {.args = {"table", "--thickness", "0.8:1.2:0.2"}});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = csv_rows(run.out);
  ASSERT_EQ(rows.size(), 3u);
  const std::string_view t[] = {"0.8", "1", "1.2"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(rows[i].starts_with("2,\"steel\",\"DP-75\",\"DECK\",," +
                                    std::string(t[i]) + ",600,"))
        << rows[i];
  }
  // The last thickness computes as the typed 1.2 does.
  Deck d = kDecks[0];
  d.name = "DP-75";
  const std::string calc_row =
      csv_rows(run_deckprop("", {.args = calc_args(d, "csv")}).out).at(0);
  EXPECT_EQ(calc_row.substr(calc_row.find(",297.")),
            rows[2].substr(rows[2].find(",297.")));
}

// A line's sweep makes more output than a thread holds before it passes it
// on in its turn (a megabyte): the rows still come out whole and in order,
// the same on any number of threads; and a full disk is said once.
TEST(TableTest, ALargeSweepComesOutWholeAndInOrder) {
  const std::string table =
      "family,name,kind,W,H,B0,B1,B2,F0,D,grade\n"
      "steel,A,DECK,600,75,200,118,58,20,25,\n"
      "coated,B,KEYS,600,75,200,118,58,20,25,ZPK80\n"
      "steel,C,KEYS,600,75,200,118,58,20,25,\n"
      "coated,D,DECK,600,75,200,118,58,20,25,ZPK120\n";
  constexpr int kThicknesses = 3000;  // 0.01 to 30.00
  const Outcome one = run_deckprop(
      table, {.args = {"table", "--thickness", "0.01:30:0.01", "--jobs", "1"}});
  const Outcome three = run_deckprop(
      table, {.args = {"table", "--thickness", "0.01:30:0.01", "--jobs", "3"}});
  EXPECT_EQ(one.status, 0) << one.err.substr(0, 200);
  EXPECT_EQ(three.status, 0);
  EXPECT_GT(one.out.size(), std::size_t{4} << 20);
  EXPECT_TRUE(one.out == three.out);
  const std::vector<std::string> rows = csv_rows(three.out);
  ASSERT_EQ(rows.size(), 4u * kThicknesses);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Line by line, each line's thicknesses in turn, as typed.
    char typed[16];
    const std::size_t i = k % kThicknesses + 1;
    (void)std::snprintf(typed, sizeof typed, "%zu.%02zu", i / 100, i % 100);
    char shortest[32];
    const float t = std::strtof(typed, nullptr);
    const std::string t_text(
        shortest, std::to_chars(shortest, shortest + sizeof shortest, t).ptr);
    const std::vector<std::string> f = split(rows[k], ',');
    ASSERT_GT(f.size(), 6u) << k;
    ASSERT_EQ(f[0], std::to_string(k / kThicknesses + 2)) << k;
    ASSERT_EQ(f[5], t_text) << k;
  }
  const Outcome full = run_deckprop(
      table, {.out_path = "/dev/full",
              .args = {"table", "--thickness", "0.01:30:0.01", "--jobs", "3"}});
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, "deckprop: cannot write the output\n");
}

TEST(TableTest, HostileInputStaysBounded) {
  const std::string header = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n";
  const std::string good = "steel,ok,DECK,1.2,600,75,200,118,58,20,25,\n";
  struct Case {
    std::string_view what;
    std::string row;
    std::string_view error;
  };
  const Case cases[] = {
      {"a line of 2 MiB", "steel," + std::string(2u << 20, 'x') + "\n",
       "stdin:2: record longer than 1 MiB"},
      {"10,000 columns", "steel" + std::string(10000, ',') + "\n",
       "stdin:2: the row has 10001 fields, the header 12"},
      {"a NUL byte",
       std::string("steel,a\0b,DECK,1.2,600,75,200,118,58,20,25,\n", 44),
       "stdin:2: column name: holds a NUL byte"},
      {"invalid UTF-8", "steel,\xC3\x28,DECK,1.2,600,75,200,118,58,20,25,\n",
       "stdin:2: column name: not"},
      {"an open quote", "steel,\"open,DECK\n", "stdin:2: malformed CSV"},
      {"a quote inside", "steel,a\"b,DECK,1.2,600,75,200,118,58,20,25,\n",
       "stdin:2: malformed CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool last = c.what == "an open quote";
    const Outcome run =
        run_deckprop(header + c.row + (last ? "" : good),
                     {.args = {"table", "--input-encoding", "utf-8"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << printable(run.err);
    const std::vector<std::string> rows = csv_rows(run.out);
    ASSERT_EQ(rows.size(), last ? 1u : 2u);
    if (!last) {
      EXPECT_TRUE(rows[1].starts_with("3,\"steel\",\"ok\",")) << rows[1];
      EXPECT_TRUE(rows[1].ends_with(",,"));
    }
  }
}

// A table of many chunks: quoted names with commas and quotes, quotes left
// open at a line end, and lines longer than the reader takes, each row
// where it belongs.
TEST(TableTest, ALongTableKeepsItsRowsLinesAndOrder) {
  std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n";
  struct Row {
    std::size_t line;
    std::string_view error;  // "" for a computed row
  };
  std::vector<Row> rows;
  std::size_t line = 2;
  for (int i = 0; i < 6000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 1000 == 999) {
      table += "steel," +
               std::string((3u << 19) + static_cast<unsigned>(i), 'x') + "\n";
      rows.push_back({line, "record longer than 1 MiB"});
      line += 1;
    } else if (i % 500 == 250) {
      table +=
          "steel,\"two\nlines " + n + "\",DECK,1.2,600,75,200,118,58,20,25,\n";
      rows.push_back({line, "a quoted field is not closed on its line"});
      rows.push_back({line + 1, "malformed CSV"});
      line += 2;
    } else if (i % 7 == 3) {
      table += "coated,\"N, \"\"" + n +
               "\"\"\",KEYS,1.2,600,75,200,118,58,20,25,ZPK80\r\n";
      rows.push_back({line, ""});
      line += 1;
    } else {
      table += "steel,DP " + n + ",DECK,1.2,600,75,200,118,58,20,25,\n";
      rows.push_back({line, ""});
      line += 1;
    }
  }
  const Outcome one = run_deckprop(table, {.args = {"table", "--jobs", "1"}});
  const Outcome four = run_deckprop(table, {.args = {"table", "--jobs", "4"}});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(four.status, 1);
  EXPECT_TRUE(one.out == four.out);
  EXPECT_EQ(one.err, four.err);
  const std::vector<std::string> out = csv_rows(one.out);
  ASSERT_EQ(out.size(), rows.size());
  std::size_t errors = 0;
  std::string steel_figures;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string& r = out[k];
    ASSERT_TRUE(r.starts_with(std::to_string(rows[k].line) + ",")) << k;
    if (rows[k].error.empty()) {
      EXPECT_TRUE(r.ends_with(",,")) << r.substr(0, 200);
      // Every steel row has the same figures.
      if (r.find("\"steel\"") != std::string::npos) {
        const std::string figures = r.substr(r.find(",1.2,"));
        if (steel_figures.empty()) steel_figures = figures;
        EXPECT_EQ(figures, steel_figures) << k;
      }
    } else {
      ++errors;
      EXPECT_NE(r.find(rows[k].error), std::string::npos) << r.substr(0, 200);
    }
  }
  EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'),
            static_cast<std::ptrdiff_t>(errors));
}

TEST(TableTest, UnreadableTablesAndUsageErrorsExitWithTwo) {
  struct Case {
    std::string input;
    std::vector<std::string> args;
    std::string_view message;
  };
  const Case cases[] = {
      {"", {"table"}, "stdin: no header line"},
      {"family,t,T,W,H,B0,B1,B2,F0,D\n", {"table"}, "'t' appears twice"},
      {"family,t,W,H,B0,B1,B2,F0\n", {"table"}, "header has no column 'D'"},
      {"family,t,W,H,B0,B1,B2,F0,D,note\n", {"table"}, "'note' is not one of"},
      {"",
       {"table", "/nonexistent/decks.csv"},
       "/nonexistent/decks.csv: No such file"},
      {"", {"table", "--frobnicate"}, "frobnicate"},
      {"", {"table", "--format", "report"}, "--format"},
      {"", {"table", "--thickness", "1.2:0.8:0.1"}, "TO at least FROM"},
      {"", {"table", "--thickness", "0.8:1.2"}, "FROM:TO:STEP"},
      {"", {"table", "--input-encoding", "latin1"}, "--input-encoding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = run_deckprop(c.input, {.args = c.args});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// An option that takes a value, followed by another option of the command
// or by nothing, is missing its value: the next option is not taken for it.
TEST(CommandLineTest, AnOptionWithoutItsValueIsNamed) {
  const std::vector<std::string> deck = {
      "--t",  "1.2", "--w",  "600", "--h",  "75", "--b0", "200",
      "--b1", "118", "--b2", "58",  "--f0", "20", "--d",  "25"};
  // The deck's options with `t`'s value (index 1) dropped, or these after
  // them.
  const auto deck_with = [&](std::string_view command,
                             std::vector<std::string> more, bool drop_t) {
    std::vector<std::string> a = {std::string(command), "steel"};
    for (std::size_t i = 0; i < deck.size(); ++i) {
      if (drop_t && i == 1) continue;
      a.push_back(deck[i]);
    }
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  struct Case {
    std::vector<std::string> args;
    std::string_view missing;  // the option missing its value
    std::string_view next;     // the option after it ("" for none)
    std::string_view command;
  };
  const Case cases[] = {
      {deck_with("calc", {}, true), "--t", "--w", "calc"},
      {deck_with("calc", {"--name", "--format", "json"}, false), "--name",
       "--format", "calc"},
      {deck_with("calc", {"--kind", "--grade=ZPK80"}, false), "--kind",
       "--grade", "calc"},
      {deck_with("calc", {"--name", "-h"}, false), "--name", "-h", "calc"},
      {deck_with("calc", {"--format"}, false), "--format", "", "calc"},
      {deck_with("draw", {}, true), "--t", "--w", "draw"},
      {deck_with("draw", {"--name", "--sheet"}, false), "--name", "--sheet",
       "draw"},
      {{"table", "--format", "--jobs", "2"}, "--format", "--jobs", "table"},
      {{"table", "--thickness", "--strict-columns"},
       "--thickness",
       "--strict-columns",
       "table"},
      {{"table", "--jobs"}, "--jobs", "", "table"},
  };
  for (const Case& c : cases) {
    std::string expected =
        "deckprop: " + std::string(c.missing) + ": missing its value";
    if (!c.next.empty()) {
      expected +=
          " (" + std::string(c.next) + ", which follows it, is an option)";
    }
    expected += " (try 'deckprop " + std::string(c.command) + " --help')\n";
    SCOPED_TRACE(expected);
    const Outcome run = run_deckprop("", {.args = c.args});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, expected);
  }
  // A value given after '=' is the value, whatever it is; so is a value
  // that only begins with a minus.
  for (const std::string name : {"--format", "-1+1"}) {
    const Outcome run = run_deckprop(
        "", {.args = deck_with("calc", {"--name=" + name, "--format", "json"},
                               false)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"name\": \"" + name + "\""), std::string::npos)
        << run.out;
  }
  const Outcome negative = run_deckprop(
      "", {.args = deck_with("calc", {"--name", "-1+1", "--format", "json"},
                             false)});
  EXPECT_EQ(negative.status, 0) << negative.err;
  EXPECT_NE(negative.out.find("\"name\": \"-1+1\""), std::string::npos);
}

// The help says what to type in words and names, never the option parser's
// own types, maps or ranges; -h is --help; a format is a name, never a
// number.
TEST(CommandLineTest, HelpIsWrittenForPeople) {
  const Outcome help = run_deckprop("", {.args = {"--help"}});
  const Outcome short_help = run_deckprop("", {.args = {"-h"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(short_help.status, 0) << short_help.err;
  EXPECT_EQ(short_help.out, help.out);
  EXPECT_EQ(short_help.err, "");
  struct Case {
    std::string_view command;
    std::vector<std::string_view> shown;  // lines of the help begin so
  };
  const Case cases[] = {
      {"calc",
       {"  family steel|coated ", "  --t MM ", "  --kind DECK|KEYS ",
        "  --grade GRADE ", "  --format report|json|csv|html|xlsx",
        "  --output FILE "}},
      {"table",
       {"  file FILE|- ", "  --format csv|json|xlsx ", "  --jobs N ",
        "  --thickness FROM:TO:STEP ", "  --input-encoding auto|utf-8|cp932"}},
      {"draw", {"  --d MM ", "  --output FILE ", "  --format svg|dxf "}},
      {"serve", {"  --listen ADDRESS:PORT "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (const char* flag : {"--help", "-h"}) {
      const Outcome run =
          run_deckprop("", {.args = {std::string(c.command), flag}});
      EXPECT_EQ(run.status, 0);
      for (const std::string_view internal :
           {"ENUM", "->", " OR ", "{", "UINT", "INT in", "TEXT:", "[0 - "}) {
        EXPECT_EQ(run.out.find(internal), std::string::npos) << internal << "\n"
                                                             << run.out;
      }
      for (const std::string_view line : c.shown) {
        EXPECT_NE(run.out.find("\n" + std::string(line)), std::string::npos)
            << line << "\n"
            << run.out;
      }
    }
  }
  // A format is one of its names, in any case; a number is none.
  std::vector<std::string> calc = calc_args(kDecks[0], "JSON");
  const Outcome json = run_deckprop("", {.args = calc});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_TRUE(json.out.starts_with("{")) << json.out;
  struct Refused {
    std::string_view command;
    std::string_view value;
    std::string_view names;
  };
  const Refused refused[] = {
      {"calc", "0", "report, json, csv, html or xlsx"},
      {"calc", "3", "report, json, csv, html or xlsx"},
      {"calc", "xml", "report, json, csv, html or xlsx"},
      {"table", "1", "csv, json or xlsx"},
      {"table", "2", "csv, json or xlsx"},
      {"table", "report", "csv, json or xlsx"},
  };
  for (const Refused& r : refused) {
    std::vector<std::string> args;
    if (r.command == "calc") {
      args = calc_args(kDecks[0], r.value);
    } else {
      args = {"table", "--format", std::string(r.value)};
    }
    const Outcome run = run_deckprop(
        "family,t,W,H,B0,B1,B2,F0,D\nsteel,1.2,600,75,200,118,58,20,25\n",
        {.args = args});
    EXPECT_EQ(run.status, 2) << r.value;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "deckprop: --format: '" + std::string(r.value) +
                           "' is not " + std::string(r.names) +
                           " (try 'deckprop " + std::string(r.command) +
                           " --help')\n");
  }
}

TEST(CommandLineTest, HelpListsTheCommands) {
  const Outcome help = run_deckprop("", {.args = {"--help"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("deckprop calc steel|coated"), std::string::npos);
  EXPECT_NE(help.out.find("deckprop table [FILE|-]"), std::string::npos);
  for (std::string_view command : {"calc", "table"}) {
    const Outcome run =
        run_deckprop("", {.args = {std::string(command), "--help"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--format"), std::string::npos);
  }
}

// ---------------------------------------------------------------------------
// Tables as spreadsheets write them.

// The cell of `record` under `column` of `header`; "<none>" if there is no
// such column.
std::string cell(const std::vector<std::string>& header,
                 const std::vector<std::string>& record,
                 std::string_view column) {
  const auto at = std::find(header.begin(), header.end(), column);
  if (at == header.end()) return "<none>";
  const auto i = static_cast<std::size_t>(at - header.begin());
  return i < record.size() ? record[i] : "<short>";
}

// Every byte belongs to a well-formed UTF-8 character (no overlong form, no
// surrogate, nothing beyond U+10FFFF): a decoder of the test's own.
bool strictly_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
      cp = b & 0x07u;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // cut short
    for (std::size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

// The code page 932 bytes of a UTF-8 text, by iconv.
std::string cp932_of(std::string_view utf8) {
  std::string cp932;
  EXPECT_TRUE(text::utf8_text_to_cp932(utf8, cp932)) << utf8;
  return cp932;
}

const std::string kHeader = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade";
const std::string kGoodRow = "steel,DP,DECK,1.2,600,75,200,118,58,20,25,";

// What follows each output row's line number.
std::vector<std::string> rows_after_line(const std::string& csv,
                                         std::vector<std::string>* lines) {
  std::vector<std::string> rest;
  for (const std::string& r : csv_rows(csv)) {
    const std::size_t comma = r.find(',');
    if (lines != nullptr) lines->push_back(r.substr(0, comma));
    rest.push_back(r.substr(comma));
  }
  return rest;
}

// Rows that hold only separators and blanks, as spreadsheets leave them
// below and between the rows they hold, make no row and no error; the rows
// after them keep their input lines.
TEST(TableInputTest, RowsOfOnlySeparatorsMakeNoRow) {
  const std::string sep = ",,,,,,,,,,,";  // the header's 12 fields, empty
  std::string many_seps;
  for (int i = 0; i < 3000; ++i) many_seps += sep + "\n";
  struct Case {
    std::string_view what;
    std::string table;
    std::vector<std::string> lines;  // of the rows made
  };
  const Case cases[] = {
      {"one before", kHeader + "\n" + sep + "\n" + kGoodRow + "\n", {"3"}},
      {"above the header",
       sep + "\n,, ,\n" + kHeader + "\n" + sep + "\n" + kGoodRow + "\n",
       {"5"}},
      {"fewer fields, blanks", kHeader + "\n,, ,\n" + kGoodRow + "\n", {"3"}},
      {"at the end",
       kHeader + "\n" + kGoodRow + "\n" + sep + "\n" + sep + "\n",
       {"2"}},
      {"at the end, CR LF, the last without a line end",
       kHeader + "\r\n" + kGoodRow + "\r\n" + sep + "\r\n" + sep,
       {"2"}},
      {"blanks, tabs and quoted blanks between rows",
       kHeader + "\n" + sep + "\n \t, ,\t,\n\"\",\" \",,\n" + kGoodRow +
           "\n,,,\n" + kGoodRow + "\n",
       {"5", "7"}},
      {"more fields than the header",
       kHeader + "\n" + sep + ",,,,\n" + kGoodRow + "\n",
       {"3"}},
      {"nothing but them", kHeader + "\n" + sep + "\n" + sep + "\n", {}},
      // What a Japanese input method leaves in a cell that looks empty.
      {"ideographic blanks",
       kHeader + "\n,\u3000,,\u3000\u3000 ,\n" + kGoodRow + "\n",
       {"3"}},
      {"among empty lines and lines of blanks",
       kHeader + "\n\n  \n" + sep + "\n\t\n" + kGoodRow + "\n\n" + sep + "\n",
       {"6"}},
      // Past the first chunks, on the threads that compute them.
      {"thousands",
       kHeader + "\n" + many_seps + kGoodRow + "\n" + many_seps,
       {"3002"}},
  };
  const Outcome plain =
      run_deckprop(kHeader + "\n" + kGoodRow + "\n", {.args = {"table"}});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::vector<std::string> good = rows_after_line(plain.out, nullptr);
  ASSERT_EQ(good.size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* jobs : {"1", "4"}) {
      const Outcome run =
          run_deckprop(c.table, {.args = {"table", "--jobs", jobs}});
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, "");
      std::vector<std::string> lines;
      const std::vector<std::string> rest = rows_after_line(run.out, &lines);
      EXPECT_EQ(lines, c.lines);
      for (const std::string& r : rest) EXPECT_EQ(r, good.front());
    }
  }
}

// Columns without a name beyond the table, as a spreadsheet whose used
// range is wider writes them: passed over while their cells are blank; a
// row with text under one is refused, its text not dropped.
TEST(TableInputTest, NamelessColumnsMustStayBlank) {
  const Outcome plain =
      run_deckprop(kHeader + "\n" + kGoodRow + "\n", {.args = {"table"}});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Outcome wide =
      run_deckprop(kHeader + ",,\n" + kGoodRow + ",,\n" + kGoodRow + ", ,\n",
                   {.args = {"table"}});
  EXPECT_EQ(wide.status, 0) << wide.err;
  const std::vector<std::string> good = csv_rows(plain.out);
  const std::vector<std::string> rows = csv_rows(wide.out);
  ASSERT_EQ(rows.size(), 2u);
  // The same deck but for its line.
  EXPECT_EQ(rows[0], good[0]);
  EXPECT_EQ(rows[1].substr(1), good[0].substr(1));
  const Outcome text = run_deckprop(kHeader + ",,\n" + kGoodRow + ",,note\n",
                                    {.args = {"table"}});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.err,
            "deckprop: stdin:2: field 14 holds text, but its column has no "
            "name\n");
}

// A row with text in any field, however far to the right, is a row: one
// that has more fields than the header is refused, not dropped.
TEST(TableInputTest, TextInAFarRightFieldMakesARow) {
  for (const std::size_t fields : {13u, 64u, 65u, 71u, 200u}) {
    SCOPED_TRACE(fields);
    const std::string row = std::string(fields - 1, ',') + "x";
    const Outcome run = run_deckprop(
        kHeader + "\n" + row + "\n" + kGoodRow + "\n", {.args = {"table"}});
    EXPECT_EQ(run.status, 1);
    const std::string said = "stdin:2: the row has " + std::to_string(fields) +
                             " fields, the header 12";
    EXPECT_EQ(run.err, "deckprop: " + said + "\n");
    std::vector<std::string> lines;
    const std::vector<std::string> rest = rows_after_line(run.out, &lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "3"}));
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_TRUE(rest[0].ends_with(",\"INPUT\",\"" + said + "\"")) << rest[0];
  }
}

// A byte-order mark is a byte-order mark however the input arrives: a pipe
// may bring its three bytes in pieces.
TEST(TableInputTest, AByteOrderMarkInPieces) {
  const std::string table = kHeader + "\n" + kGoodRow + "\n";
  const Outcome whole =
      run_deckprop("\xEF\xBB\xBF" + table, {.args = {"table"}});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.out, run_deckprop(table, {.args = {"table"}}).out);
  const std::vector<std::string> splits[] = {
      {"\xEF", "\xBB", "\xBF" + table},
      {"\xEF\xBB", "\xBF" + table},
      {"\xEF", "\xBB\xBF" + table},
      {"\xEF\xBB\xBF", table},
  };
  for (const std::vector<std::string>& pieces : splits) {
    SCOPED_TRACE(printable(pieces.front()));
    const Outcome run = run_deckprop(
        "", {.input = InputKind::kPipe, .pieces = pieces, .args = {"table"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, whole.out);
  }
}

// A header names its columns by key in any case, with a unit, or by the
// dialogue's Japanese labels; each gives the same figures as the key.
TEST(TableInputTest, HeadersAsSpreadsheetsWriteThem) {
  const std::vector<std::string> keys = split(kHeader, ',');
  // A coated deck, every input distinct, so that a column read as another
  // input shows.
  const std::string row =
      "coated,サンプル,KEYS,1.2,600,75,200,118,58,20,25,ZPK80";
  struct Case {
    std::string_view key;  // the column it stands for
    std::string_view name;
  };
  // clang-format off
  const Case cases[] = {
      {"t", "t(mm)"}, {"t", "t [mm]"}, {"t", "t_mm"}, {"t", "T"},
      {"t", "T_MM"}, {"t", "t (mm)"}, {"t", " t "}, {"B0", "b0"},
      {"t", "ｔ（ｍｍ）"}, {"t", "ｔ［ｍｍ］"},
      {"t", "板厚 t(mm)"}, {"t", "板厚"}, {"t", "板厚　ｔ（ｍｍ）"},
      {"W", "働き幅 W(mm)"}, {"W", "働き幅"},
      {"H", "高さ"}, {"H", "高さ H(mm)"},
      {"B0", "板幅（ピッチ）B0(mm)"}, {"B0", "板幅（ピッチ）"},
      {"B1", "板幅（溝上）"}, {"B1", "板幅（溝上）B1(mm)"},
      {"B2", "板幅（溝下）B2"},
      {"name", "デッキの種類"}, {"kind", "デッキの区分"}, {"grade", "材質"},
      // The report's and the drawing's words for them.
      {"name", "種類"}, {"kind", "区分"},
      // A text's brackets say what to type.
      {"name", "デッキの種類(半角20字)"}, {"kind", "デッキの区分(DECK / KEYS)"},
      {"grade", "材質（例 ZPK80）"},
      // F0 and D share their label: with the key it names one.
      {"F0", "端部 F0"}, {"D", "端部 D(mm)"},
      // The report's label of F0, also after the label they share.
      {"F0", "F"}, {"F0", "F(mm)"}, {"F0", "端部 F"},
  };
  // clang-format on
  const std::string plain_table = kHeader + "\n" + row + "\n";
  const Outcome plain = run_deckprop(plain_table, {.args = {"table"}});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(csv_rows(plain.out).size(), 1u);
  // The code page 932 table reads as the UTF-8 one.
  const Outcome plain_cp932 =
      run_deckprop(cp932_of(plain_table), {.args = {"table"}});
  EXPECT_EQ(plain_cp932.out, plain.out);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    std::string header;
    for (const std::string& k : keys) {
      header += (header.empty() ? "" : ",") +
                (k == c.key ? "\"" + std::string(c.name) + "\"" : k);
    }
    const std::string table = header + "\n" + row + "\n";
    const Outcome utf8 = run_deckprop(table, {.args = {"table"}});
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_EQ(utf8.out, plain.out);
    const Outcome cp932 = run_deckprop(cp932_of(table), {.args = {"table"}});
    EXPECT_EQ(cp932.status, 0) << cp932.err;
    EXPECT_EQ(cp932.out, plain.out);
  }
  // 端部 alone could be F0 or D: refused, and named in UTF-8 whatever the
  // table's encoding.
  std::string shared = kHeader;
  shared.replace(shared.find(",F0,"), 4, ",端部,");
  for (const bool in_cp932 : {false, true}) {
    const std::string table = shared + "\n" + row + "\n";
    const Outcome run =
        run_deckprop(in_cp932 ? cp932_of(table) : table, {.args = {"table"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "deckprop: stdin:1: header column '端部' is not one of "
              "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n");
  }
}

// The first column of a CSV header that names no input: not an input's
// key or its key with the figures' "_mm".
std::string first_figure_column(const std::vector<std::string>& header) {
  for (const std::string& column : header) {
    bool input = false;
    for (const std::string& key : split(kHeader, ',')) {
      input = input || column == key || column == key + "_mm";
    }
    if (!input) return column;
  }
  return "";
}

// The table's own output, and calc's CSV, read back as a table: the same
// decks, the same figures; the columns that name no input are ignored,
// unless --strict-columns refuses them.  A column that is not the table's
// is refused either way.
TEST(TableInputTest, ItsOwnOutputReadsBack) {
  const std::string table =
      kHeader + "\r\n" + kGoodRow +
      "\r\n"
      "coated,\"DP, \"\"試験\"\"\",KEYS,1.2,600,75,200,118,58,20,25,ZPK80\r\n"
      "steel,KP,keys,0.8,600,100,200,118,58,20,25,\r\n"
      "coated,,DECK,1.6,600,50,200,60,90,20,25,zpk200\r\n";
  for (const char* format : {"table", "calc"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> outputs;
    if (std::string_view(format) == "table") {
      const Outcome first = run_deckprop(table, {.args = {"table"}});
      ASSERT_EQ(first.status, 0) << first.err;
      outputs.push_back(first.out);
    } else {
      const std::vector<std::vector<std::string>> in = csv_records(table);
      for (std::size_t i = 1; i < in.size(); ++i) {
        const std::vector<std::string>& r = in[i];
        std::vector<std::string> args = {"calc", r[0],     "--name",
                                         r[1],   "--kind", r[2]};
        for (std::size_t k = 3; k < 11; ++k) {
          args.push_back(std::string(kOptions[k - 3]));
          args.push_back(r[k]);
        }
        if (!r[11].empty()) args.insert(args.end(), {"--grade", r[11]});
        args.insert(args.end(), {"--format", "csv"});
        const Outcome calc = run_deckprop("", {.args = args});
        ASSERT_EQ(calc.status, 0) << calc.err;
        outputs.push_back(calc.out);
      }
    }
    for (const std::string& output : outputs) {
      const std::vector<std::vector<std::string>> written = csv_records(output);
      ASSERT_GE(written.size(), 2u);
      const Outcome again = run_deckprop(output, {.args = {"table"}});
      EXPECT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(again.err, "");
      const std::vector<std::vector<std::string>> read = csv_records(again.out);
      ASSERT_EQ(read.size(), written.size());
      // Every column written, figures and all, has the same text.
      for (std::size_t i = 1; i < written.size(); ++i) {
        for (const std::string& column : written.front()) {
          if (column == "line") continue;  // of the table read
          EXPECT_EQ(cell(read.front(), read[i], column),
                    cell(written.front(), written[i], column))
              << "row " << i << " column " << column;
        }
        EXPECT_EQ(cell(read.front(), read[i], "line"), std::to_string(i + 1));
      }
      const Outcome strict =
          run_deckprop(output, {.args = {"table", "--strict-columns"}});
      EXPECT_EQ(strict.status, 2);
      EXPECT_EQ(strict.out, "");
      EXPECT_EQ(strict.err, "deckprop: stdin:1: header column '" +
                                first_figure_column(written.front()) +
                                "' is not one of "
                                "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n");
    }
    // A column of no deck's, among the output's or the input's columns.
    std::string coloured = outputs.front();
    const std::size_t header_end = coloured.find("\r\n");
    coloured.insert(header_end, ",colour");
    coloured.insert(coloured.find("\r\n", header_end + 9), ",red");
    std::string input_coloured = kHeader + ",colour\n" + kGoodRow + ",red\n";
    for (const std::string& t : {coloured, input_coloured}) {
      const Outcome run = run_deckprop(t, {.args = {"table"}});
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err,
                "deckprop: stdin:1: header column 'colour' is not one of "
                "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n");
    }
  }
}

// A text cell that begins as a formula does (=, +, -, @, a tab, a CR) is
// written after an apostrophe, so that a spreadsheet program shows it as
// text and runs nothing; the number cells and the JSON keep their texts.
struct FormulaCase {
  std::string_view name;  // as typed
  std::string_view json;  // the JSON's spelling of it
};
// clang-format off
const FormulaCase kFormulaNames[] = {
    {"=HYPERLINK(\"x\")", "\"=HYPERLINK(\\\"x\\\")\""},
    {"+1+1",              "\"+1+1\""},
    {"-1+1",              "\"-1+1\""},
    {"@SUM(A1)",          "\"@SUM(A1)\""},
};
// clang-format on

// The columns that hold texts; the rest hold numbers.
bool is_text_column(std::string_view column) {
  return column == "family" || column == "name" || column == "kind" ||
         column == "grade" || column == "error_code" || column == "error";
}

// The cell a text is written as: after an apostrophe if it begins so.
std::string guarded_cell(std::string_view text) {
  const bool formula =
      !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' ||
                        text[0] == '@' || text[0] == '\t' || text[0] == '\r');
  return (formula ? "'" : "") + std::string(text);
}

TEST(CsvTextCellsTest, AFormulaIsWrittenAsText) {
  for (const FormulaCase& c : kFormulaNames) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = calc_args(kDecks[0], "csv");
    args[3] = std::string(c.name);
    const Outcome calc = run_deckprop("", {.args = args});
    ASSERT_EQ(calc.status, 0) << calc.err;
    const std::vector<std::vector<std::string>> csv = csv_records(calc.out);
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(cell(csv[0], csv[1], "name"), "'" + std::string(c.name));
    EXPECT_EQ(cell(csv[0], csv[1], "t_mm"), "1.2");
    args.back() = "json";
    const Outcome json = run_deckprop("", {.args = args});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"name\": " + std::string(c.json)),
              std::string::npos)
        << json.out;
  }

  // A table's rows: each name, a name that begins with a tab (refused,
  // but shown as read), in a file whose name begins with '='.
  std::string table = kHeader + "\r\n";
  std::vector<std::string> names;
  for (const FormulaCase& c : kFormulaNames) names.emplace_back(c.name);
  names.emplace_back("\tTAB");
  // (A CR in a table ends its line, so no cell of a table begins with one.)
  names.emplace_back("DP-75");
  for (const std::string& n : names) {
    std::string quoted;
    for (const char ch : n) quoted += ch == '"' ? "\"\"" : std::string(1, ch);
    table += "steel,\"" + quoted + "\",DECK,1.2,600,75,200,118,58,20,25,\r\n";
  }
  table += "steel,bad,DECK,1..2,600,75,200,118,58,20,25,\r\n";
  const TempDir dir;
  const std::string file_name = "=cmd|calc";
  {
    FILE* f = std::fopen(dir.file(file_name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(table.data(), 1, table.size(), f), table.size());
    EXPECT_EQ(std::fclose(f), 0);
  }
  // The file named as typed, from its directory.
  std::array<char, 4096> here{};
  ASSERT_NE(::getcwd(here.data(), here.size()), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const Outcome csv_run = run_deckprop("", {.args = {"table", file_name}});
  const Outcome json_run =
      run_deckprop("", {.args = {"table", file_name, "--format", "json"}});
  ASSERT_EQ(::chdir(here.data()), 0);
  EXPECT_EQ(csv_run.status, 1) << csv_run.err;
  const std::vector<std::vector<std::string>> rows = csv_records(csv_run.out);
  ASSERT_EQ(rows.size(), names.size() + 2) << csv_run.out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(printable(names[i]));
    const std::vector<std::string>& row = rows[i + 1];
    // A refused name's tab is shown escaped, as \x09.
    const std::string shown =
        names[i].starts_with('\t') ? "\\x09" + names[i].substr(1) : names[i];
    EXPECT_EQ(cell(rows[0], row, "name"), guarded_cell(shown));
    EXPECT_EQ(cell(rows[0], row, "family"), "steel");
    const std::string error = cell(rows[0], row, "error");
    if (names[i].starts_with('\t') || names[i].starts_with('\r')) {
      EXPECT_TRUE(error.starts_with("'" + file_name + ":")) << error;
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(cell(rows[0], row, "t_mm"), "1.2");
    }
  }
  const std::vector<std::string>& bad = rows.back();
  EXPECT_EQ(cell(rows[0], bad, "name"), "bad");
  EXPECT_EQ(cell(rows[0], bad, "error_code"), "F6103");
  EXPECT_TRUE(cell(rows[0], bad, "error").starts_with("'" + file_name + ":"))
      << cell(rows[0], bad, "error");
  // No number cell is touched.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < rows[0].size() && k < rows[i].size(); ++k) {
      if (is_text_column(rows[0][k])) continue;
      EXPECT_FALSE(rows[i][k].starts_with('\'')) << rows[0][k];
    }
  }
  // The JSON keeps every text as it is.
  const std::vector<std::string> lines = lines_of(json_run.out);
  ASSERT_EQ(lines.size(), names.size() + 1) << json_run.out;
  for (std::size_t i = 0; i < std::size(kFormulaNames); ++i) {
    EXPECT_NE(lines[i].find("\"name\":" + std::string(kFormulaNames[i].json)),
              std::string::npos)
        << lines[i];
  }
  EXPECT_NE(lines.back().find("\"message\":\"" + file_name + ":"),
            std::string::npos)
      << lines.back();
}

// A code page 932 table's cells that are refused are shown in UTF-8: the
// text converted, quoted as it was typed; a cell that is not code page 932
// at all said so, its text replaced where it cannot be converted; never the
// table's own bytes.
TEST(TableInputTest, ACodePage932TablesBadCellsAreShownInUtf8) {
  struct Row {
    std::string cells;  // UTF-8, then converted
    std::string raw;    // bytes after the conversion, before ",DECK,..."
    std::string error;  // after "stdin:LINE: "
  };
  const std::string dims = "1.2,600,75,200,118,58,20,25,";
  const Row rows[] = {
      {"steel,サンプル,DECK," + dims, "", ""},
      {"steel,A,DECK,１．２ｘ,600,75,200,118,58,20,25,", "",
       "column t: '１．２ｘ' is not a number (F6103 invalid REAL)"},
      {"steel,A,DECK,1.2,６００ｍｍ,75,200,118,58,20,25,", "",
       "column W: '６００ｍｍ' is not a number (F6103 invalid REAL)"},
      {"鋼,A,DECK," + dims, "", "column family: '鋼' is not steel or coated"},
      {"steel,A,鍵," + dims, "", "column kind: '鍵' is not DECK or KEYS"},
      // Quoted as typed, as every refused text is.
      {"coated,A,DECK," + dims + "ＺＰＫ８１", "",
       "column grade: 'ＺＰＫ８１' is not in the grade table (ZPK00 to "
       "ZPK200)"},
      // A lead byte without its trail byte; a pair code page 932 leaves
      // unassigned.
      {"steel,", "\x83\x54\x83,DECK," + dims,
       "column name: not valid code page 932 text"},
      {"steel,", "\x85\x40,DECK," + dims,
       "column name: not valid code page 932 text"},
  };
  // The encoding is settled by the first line beyond ASCII: the header's
  // Japanese label, a row of the first chunk, or one past the first
  // chunks, read on a thread.
  std::string ascii_rows;
  for (int i = 0; i < 1500; ++i) ascii_rows += kGoodRow + "\n";
  struct Layout {
    std::string_view what;
    std::string header;
    std::string before;
    std::size_t first_line;
  };
  const Layout layouts[] = {
      {"a Japanese header", "family,name,kind,板厚,W,H,B0,B1,B2,F0,D,grade", "",
       2},
      {"an ASCII header", kHeader, "", 2},
      {"after 1500 rows", kHeader, ascii_rows, 1502},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    std::string table = cp932_of(layout.header) + "\n" + layout.before;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      table += cp932_of(rows[i].cells) + rows[i].raw + "\n";
      if (!rows[i].error.empty()) {
        expected.push_back("stdin:" + std::to_string(layout.first_line + i) +
                           ": " + rows[i].error);
      }
    }
    for (const char* encoding : {"auto", "cp932"}) {
      for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(std::string(encoding) + " " + format);
        const Outcome run =
            run_deckprop(table, {.args = {"table", "--input-encoding", encoding,
                                          "--format", format}});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(strictly_utf8(run.out));
        EXPECT_TRUE(strictly_utf8(run.err)) << printable(run.err);
        std::string said;
        for (const std::string& e : expected) said += "deckprop: " + e + "\n";
        EXPECT_EQ(run.err, said);
        for (const Row& r : rows) {
          if (r.error.empty()) continue;
          // The refused text's own bytes are nowhere.
          const std::vector<std::string> cells = split(r.cells, ',');
          for (const std::string& c : cells) {
            if (c.empty() || !text::has_high_byte(c)) continue;
            const std::string bytes = cp932_of(c);
            EXPECT_EQ(run.out.find(bytes), std::string::npos) << c;
            EXPECT_EQ(run.err.find(bytes), std::string::npos) << c;
          }
        }
        if (std::string_view(format) == "csv") {
          std::vector<std::string> errors;
          const std::vector<std::vector<std::string>> out =
              csv_records(run.out);
          for (std::size_t i = 1; i < out.size(); ++i) {
            const std::string e = cell(out.front(), out[i], "error");
            if (!e.empty()) errors.push_back(e);
          }
          EXPECT_EQ(errors, expected);
          // The good row's name, converted.
          EXPECT_NE(run.out.find(",\"サンプル\","), std::string::npos);
        }
      }
    }
  }
}

// A sweep's thickness that breaks a rule refuses that row alone: H 2 is
// more than twice 0.8 only (not twice 1.0, nor 1.2).
TEST(TableInputTest, ASweepsThicknessThatBreaksARuleRefusesItsRow) {
  const std::string table =
      "family,name,kind,W,H,B0,B1,B2,F0,D\n"
      "steel,LOW,DECK,600,2,200,118,58,20,25\n";
  const Outcome run =
      run_deckprop(table, {.args = {"table", "--thickness", "0.8:1.2:0.2"}});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::vector<std::string>> out = csv_records(run.out);
  ASSERT_EQ(out.size(), 4u);
  const std::vector<std::string>& header = out.front();
  const std::string_view thickness[] = {"0.8", "1", "1.2"};
  const std::string_view typed[] = {"0.8", "1.0", "1.2"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(std::string(thickness[i]));
    EXPECT_EQ(cell(header, out[i + 1], "line"), "2");
    EXPECT_EQ(cell(header, out[i + 1], "t_mm"), thickness[i]);
    EXPECT_EQ(cell(header, out[i + 1], "H_mm"), "2");
    const bool refused = i > 0;
    EXPECT_EQ(cell(header, out[i + 1], "error_code"), refused ? "INPUT" : "");
    EXPECT_EQ(cell(header, out[i + 1], "error"),
              refused ? "stdin:2: t " + std::string(typed[i]) +
                            ": column H: H must be more than twice t"
                      : "");
    EXPECT_EQ(cell(header, out[i + 1], "IX_cm4").empty(), refused);
  }
  EXPECT_EQ(run.err,
            "deckprop: stdin:2: t 1.0: column H: H must be more than twice t\n"
            "deckprop: stdin:2: t 1.2: column H: H must be more than twice "
            "t\n");
  // The thickness that computes has calc's figures for it.
  const Outcome calc = run_deckprop(
      "", {.args = {"calc", "steel", "--name",   "LOW", "--t",  "0.8",
                    "--w",  "600",   "--h",      "2",   "--b0", "200",
                    "--b1", "118",   "--b2",     "58",  "--f0", "20",
                    "--d",  "25",    "--format", "csv"}});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::vector<std::vector<std::string>> c = csv_records(calc.out);
  ASSERT_EQ(c.size(), 2u);
  for (const std::string& column : c.front()) {
    EXPECT_EQ(cell(header, out[1], column), cell(c.front(), c[1], column))
        << column;
  }
}

// A sweep's thicknesses are read as typed ones are: each as written, with
// the decimals of FROM or STEP, must fit the dimension's field of 10 bytes,
// or the sweep is refused before a row is read.
TEST(TableInputTest, ASweepsThicknessesFitTheField) {
  const std::string table =
      "family,name,kind,W,H,B0,B1,B2,F0,D\n"
      "steel,A,DECK,600,75,200,118,58,20,25\n";
  struct Case {
    std::string_view sweep;
    std::string_view refused;       // the first text that does not fit, or ""
    std::vector<std::string> t_mm;  // else the rows' thicknesses
  };
  const Case cases[] = {
      // 9 decimals: "1.200000000" is 11 bytes.
      {"1.2:1.2:0.000000001", "1.200000000", {}},
      {"0.123456789:0.123456789:1", "0.123456789", {}},
      // "9.99999999" fits, "10.00000000" does not.
      {"9.99999999:10.00000001:0.00000001", "10.00000000", {}},
      // 10 bytes each.
      {"0.12345678:0.12345679:0.00000001", "", {"0.12345678", "0.12345679"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sweep));
    const Outcome run = run_deckprop(
        table, {.args = {"table", "--thickness", std::string(c.sweep)}});
    if (!c.refused.empty()) {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "deckprop: --thickness: '" + std::string(c.refused) +
                             "' runs past the dimension's field of 10 bytes "
                             "(try 'deckprop table --help')\n");
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::vector<std::string>> out = csv_records(run.out);
    std::vector<std::string> t_mm;
    for (std::size_t i = 1; i < out.size(); ++i) {
      t_mm.push_back(cell(out.front(), out[i], "t_mm"));
    }
    EXPECT_EQ(t_mm, c.t_mm);
  }
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A file size limit (ulimit -f) is a write error like any other: a message
// and exit status 2, not the end of the program by SIGXFSZ; and a drawing
// that cannot be written whole leaves the old file as it was.
TEST(WriteErrorsTest, AFileSizeLimitIsAWriteError) {
  std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n";
  for (int i = 0; i < 100; ++i) {
    table += "steel,DP,DECK,1.2,600,75,200,118,58,20,25,\n";
  }
  std::vector<std::string> draw = calc_args(kDecks[0], "json");
  draw[0] = "draw";
  draw.resize(draw.size() - 2);  // no --format
  const TempDir dir;
  const std::string old_file = dir.file("deck.svg");
  const std::string old_bytes = "<svg>the old drawing</svg>\n";
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> args;
    std::string says;  // on standard error
  };
  std::vector<std::string> draw_to_file = draw;
  draw_to_file.insert(draw_to_file.end(), {"--output", old_file});
  const Case cases[] = {
      {"calc", "", calc_args(kDecks[0], "json"), "deckprop: "},
      {"table", table, {"table"}, "deckprop: cannot write the output\n"},
      {"draw", "", draw, "standard output: File too large"},
      {"draw --output", "", draw_to_file, old_file + ": File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      FILE* f = std::fopen(old_file.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      (void)std::fputs(old_bytes.c_str(), f);
      ASSERT_EQ(std::fclose(f), 0);
    }
    // 512 bytes: less than each output (a calc's JSON, 100 rows, a drawing).
    const Outcome run =
        run_deckprop(c.input, {.args = c.args, .file_size_limit = 512});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(read_file(old_file), old_bytes);
  }
  // Nothing but the old file is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"deck.svg"});
  // Without the limit the drawing takes the old file's place, whole: the
  // same bytes as on standard output.
  const Outcome to_out = run_deckprop("", {.args = draw});
  ASSERT_EQ(run_deckprop("", {.args = draw_to_file}).status, 0);
  EXPECT_TRUE(read_file(old_file) == to_out.out);
  EXPECT_TRUE(to_out.out.starts_with("<?xml") || to_out.out.starts_with("<svg"))
      << to_out.out.substr(0, 40);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// Bytes that would move a terminal's cursor or retitle its window reach
// neither output nor messages raw: a refused name's cell in the error row
// and a file's name in messages show them escaped, as \xnn.
TEST(TableTest, EscapeBytesAreShownEscaped) {
  const TempDir dir;
  const std::string file = dir.file("t\x1b[2J.csv");
  {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    (void)std::fputs(
        "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n"
        "steel,\x1b]0;x\x07,DECK,1.2,600,75,200,118,58,20,25,\n",
        f);
    ASSERT_EQ(std::fclose(f), 0);
  }
  const std::string shown_dir = dir.path();  // plain bytes
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string out_holds;
    std::string err;
  };
  std::vector<std::string> draw = calc_args(kDecks[0], "json");
  draw[0] = "draw";
  draw.resize(draw.size() - 2);
  draw.insert(draw.end(), {"--output", shown_dir + "/no\x1b[2J/d.svg"});
  const Case cases[] = {
      {"a refused name",
       {"table", file},
       1,
       "\"\\x1b]0;x\\x07\"",
       "deckprop: " + shown_dir +
           "/t\\x1b[2J.csv:2: column name: holds a control byte\n"},
      {"a file that cannot be opened",
       {"table", shown_dir + "/\x1b[2Jmissing.csv"},
       2,
       "",
       "deckprop: " + shown_dir +
           "/\\x1b[2Jmissing.csv: No such file or directory\n"},
      {"a drawing that cannot be written", draw, 2, "",
       "deckprop: cannot write " + shown_dir +
           "/no\\x1b[2J/d.svg: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = run_deckprop("", {.args = c.args});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_NE(run.out.find(c.out_holds), std::string::npos) << run.out;
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace e2e
