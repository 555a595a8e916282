/*
 * Turns one HTTP request, already split into method, target and body, into a complete answer held
 * in memory. answer() checks the target, the path, the method, the body and the query in that
 * order, and the first check that fails decides the status. The addresses that show a deck then
 * share one path: compute() reads and evaluates the profile, a refused one ends in an error body,
 * and the rest is rendered from the same Computed. A table is instead streamed from the request
 * body through the table command. Nothing here is kept from one request to the next.
 */
#include "web/serve/api.h"

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "core/grade_table.h"
#include "deck_io/deck_inputs.h"
#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_book.h"
#include "deck_io/figure_output.h"
#include "deck_io/row_cells.h"
#include "render/draw/deck_drawing.h"
#include "render/dxf/deck_dxf.h"
#include "render/html/html_report.h"
#include "render/xlsx/figure_book.h"
#include "table/line_ends.h"
#include "table/table_command.h"
#include "text/calendar_date.h"
#include "text/encoding.h"
#include "text/shortest_float.h"
#include "web/serve/api_error.h"
#include "web/serve/check_api.h"
#include "web/serve/page.h"
#include "web/serve/query.h"
#include "web/serve/shown_figures.h"

namespace serve {
namespace {

constexpr std::string_view kJson = "application/json; charset=utf-8";
constexpr std::string_view kCsv = "text/csv; charset=utf-8";

// A computed deck, and what calc's JSON or CSV shows of it.
struct Computed {
  deck_io::DeckRequest request;
  deck_io::DeckResult result;
  // Set only for a problem that evaluation marks as a fault. A refusal is returned by compute()
  // and never stored here.
  std::optional<deck_io::Problem> fault;

  // The row points into `fault`, so it must not outlive this Computed. The callers pass it
  // straight on as a temporary.
  deck_io::OutputRow row() const {
    deck_io::OutputRow r = deck_io::evaluated_row(request, result);
    r.error = fault ? &*fault : nullptr;
    return r;
  }
};

// Reads and evaluates the profile: a problem when it is refused (also for a
// section that breaks a rule), its fault in `c` when it faults.
std::optional<ApiError> compute(const std::vector<QueryParameter>& query,
                                std::span<const std::string_view> extra,
                                Computed& c) {
  // `extra` carries the names of the parameters that the caller reads itself afterwards, such as
  // view for a drawing. Evaluation relies on a request that read_profile() has accepted, so this
  // return must come first.
  if (auto p = read_profile(query, extra, c.request)) return p;
  deck_io::evaluate(c.request, c.result);
  // Three outcomes part here: no problem leaves `fault` empty, a refusal is returned to the
  // caller, and a fault is stored while the function still reports success. A caller must
  // therefore look at c.fault too before it treats the figures as sound.
  if (std::optional<deck_io::Problem> p = deck_io::result_problem(c.result)) {
    if (!p->fault) {
      ApiError refused = input_error(*p);
      refused.all.push_back(input_error(*p));
      return refused;
    }
    c.fault = std::move(p);
  }
  return std::nullopt;
}

// A faulting profile's answer keeps calc's body, with status 422; no one
// input is to blame for a fault (the reader refuses a profile that cannot
// be a deck, by the input it breaks, before it is computed).
void mark_fault(const Computed& c, Answer& a) {
  // Changes the status alone, so it can be called once the body and headers are complete.
  if (!c.fault) return;
  a.status = 422;
}

Answer calc_json(const std::vector<QueryParameter>& query) {
  Computed c;
  // Only a refusal stops here. A faulting profile goes on to the full body, where row() carries
  // the fault as the row's error.
  if (auto p = compute(query, {}, c)) return error_body(*p);
  Answer a;
  a.content_type = kJson;
  deck_io::append_json(a.body, c.row(), /*pretty=*/true);
  mark_fault(c, a);
  return a;
}

Answer calc_csv(const std::vector<QueryParameter>& query) {
  Computed c;
  if (auto p = compute(query, {}, c)) return error_body(*p);
  Answer a;
  a.content_type = kCsv;
  // The columns depend on the family, so the header and the row must be written from this one
  // object to stay aligned.
  const deck_io::CsvColumns columns =
      deck_io::CsvColumns::for_family(c.request.family);
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding. It has to be the
  // first thing in the body, ahead of the header.
  a.body = "\xEF\xBB\xBF";
  columns.append_header(a.body);
  columns.append_row(a.body, c.row());
  a.headers.emplace_back("Content-Disposition",
                         attachment(download_name(c.request) + ".csv"));
  mark_fault(c, a);
  return a;
}

// The workbook of calc's figures, as `deckprop calc --format xlsx` writes
// it, made in memory (an anonymous file of memfd_create, which the library
// writes by its /proc name): nothing reaches a folder.
Answer calc_xlsx(const std::vector<QueryParameter>& query) {
  Computed c;
  if (auto p = compute(query, {}, c)) return error_body(*p);
  // The name is only a label: each call makes a separate file, so requests served at the same time
  // do not collide. The file vanishes with its last descriptor, and MFD_CLOEXEC keeps it from a
  // program started by exec.
  const int fd = ::memfd_create("deck.xlsx", MFD_CLOEXEC);
  if (fd < 0) return error_answer(500, "the workbook cannot be made");
  const deck_io::CsvColumns columns =
      deck_io::CsvColumns::for_family(c.request.family);
  std::string problem;
  {
    // The book lives in a block of its own, so that it is closed and destroyed before the bytes
    // are read back through `fd`. A failed opening is noticed further down by `problem` alone,
    // which must then hold a reason.
    std::unique_ptr<deck_io::FigureBook> book = xlsx::open_figure_book(
        "/proc/self/fd/" + std::to_string(fd), columns, "", problem);
    if (book) {
      std::vector<deck_io::Cell> cells;
      deck_io::row_cells(columns, c.row(), cells);
      (void)book->add_row(cells);
      // Inputs are listed in the order the query gives them, with the text as the client wrote it.
      // A parameter that matches no deck input adds nothing.
      for (const QueryParameter& q : query) {
        for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
          if (in.parameter() == q.name) {
            book->add_input(
                deck_io::input_line(in, q.name, q.value, c.request));
          }
        }
      }
      // Closing can fail too, and its message decides whether the file is read back at all.
      problem = book->close();
    }
  }
  Answer a;
  if (problem.empty()) {
    // Seeking to the end yields the size, since the library wrote through its own opening of the
    // file.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    a.body.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    // pread() starts at offset 0 whatever the file position, which the seek has just left at the
    // end. A short read counts as a failure, so that no truncated workbook is sent.
    if (::pread(fd, a.body.data(), a.body.size(), 0) !=
        static_cast<ssize_t>(a.body.size())) {
      problem = "cannot be read back";
    }
  }
  ::close(fd);
  // Tested after the descriptor is closed, so success and failure both release it. The client gets
  // a fixed text and not the particular reason.
  if (!problem.empty()) return error_answer(500, "the workbook cannot be made");
  a.content_type =
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  a.headers.emplace_back("Content-Disposition",
                         attachment(download_name(c.request) + ".xlsx"));
  mark_fault(c, a);
  return a;
}

// The figures as the page shows them; a faulting profile's answer is the
// fault (its figures are the sheet's to show).
Answer shown_figures(const std::vector<QueryParameter>& query) {
  Computed c;
  if (auto p = compute(query, {}, c)) return error_body(*p);
  // The last field names the input to blame, and is empty because a fault has none.
  if (c.fault) return error_body({422, c.fault->code, c.fault->message, ""});
  Answer a;
  a.content_type = kJson;
  a.body = shown_figures_json(c.request, c.result);
  return a;
}

enum class DrawingFormat { kSvg, kDxf };

Answer drawing(const std::vector<QueryParameter>& query, DrawingFormat format) {
  static constexpr std::string_view kView[] = {"view"};
  Computed c;
  // The checks run from profile to view to fault: a refused profile is reported before a bad view,
  // and a bad view (400) before a fault (422).
  if (auto p = compute(query, kView, c)) return error_body(*p);
  // A missing view means pitch, while an empty or unknown one is an error.
  const std::string* view_text = find_parameter(query, "view");
  draw::View view = draw::View::kPitch;
  if (view_text != nullptr && *view_text == "sheet") {
    view = draw::View::kSheet;
  } else if (view_text != nullptr && *view_text != "pitch") {
    return error_body({400, "REQUEST", "view must be pitch or sheet", "view"});
  }
  if (c.fault) {
    ApiError p{422, c.fault->code, c.fault->message, ""};
    return error_body(p);
  }
  const bool steel = c.request.family == deck_io::Family::kSteel;
  // Dated as `deckprop draw` dates it.
  const std::string today = text::today_date();
  Answer a;
  if (format == DrawingFormat::kDxf) {
    // The date goes to the SVG drawings only; the DXF calls do not take it.
    const dxf::DxfDrawing d =
        steel ? dxf::dxf_steel_deck(c.request.profile, c.result.steel, view)
              : dxf::dxf_coated_deck(c.request.profile, c.result.coated, view);
    // An empty drawing is the sign that it could not be made, and d.problem then says why.
    if (d.dxf.empty()) return error_body({422, "DRAW", d.problem, ""});
    a.content_type = "image/vnd.dxf";
    a.body = d.dxf;
    a.headers.emplace_back("Content-Disposition",
                           attachment(download_name(c.request) + ".dxf"));
    return a;
  }
  const draw::Drawing d =
      steel ? draw::draw_steel_deck(c.request.profile, c.result.steel, view,
                                    {today})
            : draw::draw_coated_deck(c.request.profile, c.result.coated, view,
                                     {today});
  if (d.svg.empty()) return error_body({422, "DRAW", d.problem, ""});
  // Without a Content-Disposition header the browser shows the SVG in place, whereas the DXF above
  // is offered as a download.
  a.content_type = "image/svg+xml; charset=utf-8";
  a.body = d.svg;
  return a;
}

// The report page's content security policy: no script, nothing loaded;
// its one style sheet, inline, allowed by its SHA-256 hash.
std::string report_policy(std::string_view page) {
  // The browser hashes exactly the bytes between the tags, so the hash must be taken from the
  // finished page, and any later change to the style would block it. "<style>" is 7 bytes long: in
  // "ab<style>XY</style>" begin is 2 and end is 11, so the slice starts at 9 and is 11 - 2 - 7 = 2
  // bytes, "XY".
  const std::size_t begin = page.find("<style>");
  const std::size_t end = page.find("</style>");
  // Stands when the page has no style element: then no style is allowed at all.
  std::string style_source = "'none'";
  if (begin != std::string_view::npos && end != std::string_view::npos) {
    const std::string_view style = page.substr(begin + 7, end - begin - 7);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(style.data()), style.size(),
           digest);
    // Base64 turns every 3 bytes, or a part of 3, into 4 characters: 32 digest bytes give 4 * 11 =
    // 44, and one more byte holds the terminating NUL at which the string below ends.
    unsigned char base64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
    EVP_EncodeBlock(base64, digest, SHA256_DIGEST_LENGTH);
    style_source =
        "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'";
  }
  return "default-src 'none'; style-src " + style_source +
         "; form-action 'none'; frame-ancestors 'none'; base-uri 'none'";
}

Answer report(const std::vector<QueryParameter>& query) {
  // The sheet's title block, as calc's options give it.
  static constexpr std::string_view kSheet[] = {"project", "author", "checker",
                                                "date"};
  Computed c;
  if (auto p = compute(query, kSheet, c)) return error_body(*p);
  // Treats a parameter that is absent like one that is empty, so a blank form field does no harm.
  const auto given = [&](std::string_view name) -> std::string {
    const std::string* v = find_parameter(query, name);
    return v == nullptr ? std::string() : *v;
  };
  std::string date = given("date");
  // An empty date becomes today's; any other text must be a valid date or the report is refused.
  if (date.empty()) {
    date = text::today_date();
  } else if (!text::is_date(date)) {
    return error_body({400, "REQUEST", text::not_a_date(date), "date"});
  }
  const std::string project = given("project"), author = given("author"),
                    checker = given("checker");
  const html::SheetInfo sheet{project, author, checker, date};
  const core::DeckProfile& p = c.request.profile;
  Answer a;
  a.content_type = "text/html; charset=utf-8";
  // The family decides which of the two results is filled in for this profile and so may be
  // reported.
  if (c.request.family == deck_io::Family::kSteel) {
    a.body =
        html::write_html_report(p, c.result.steel, {}, nullptr, nullptr, sheet);
  } else {
    a.body = html::write_html_report(p, c.result.coated, {}, nullptr, nullptr,
                                     sheet);
  }
  // Shown as a page, to be printed from the browser; the page's link
  // downloads it.
  a.headers.emplace_back("Content-Security-Policy", report_policy(a.body));
  // A faulting profile still gets its whole report page, only with status 422.
  mark_fault(c, a);
  return a;
}

Answer grades() {
  Answer a;
  a.content_type = kJson;
  a.body = "{\"grades\": [";
  bool first = true;
  for (std::string_view code : core::grade_codes()) {
    if (!first) a.body += ", ";
    first = false;
    // The allowance is looked up by a field of six characters padded with spaces: "ABC" becomes
    // "ABC" and three spaces. A code must not be longer than six, since the copy does not check.
    std::array<char, 6> field;
    field.fill(' ');
    std::copy(code.begin(), code.end(), field.begin());
    a.body += "{\"code\": " + deck_io::json_string(code) + ", \"Teq_mm\": ";
    text::append_shortest(a.body, core::grade_allowance(field).Teq);
    a.body += '}';
  }
  a.body += "]}\n";
  return a;
}

// The number of records a CSV text can hold at most: its line ends, and a
// last line without one.
Answer table(const std::vector<QueryParameter>& query, std::string_view body) {
  // A table does not pass through read_profile(), so its parameter names are checked here. The
  // first unknown one in the query is reported.
  const auto unknown = std::ranges::find_if(query, [](const QueryParameter& p) {
    return p.name != "format" && p.name != "thickness";
  });
  if (unknown != query.end()) {
    return error_body({400, "REQUEST",
                       "unknown query parameter '" + unknown->name + "'",
                       unknown->name});
  }
  table::TableOptions options;
  options.file_name = "table.csv";
  const std::string* format = find_parameter(query, "format");
  if (format == nullptr || *format == "csv") {
    options.format = table::OutputFormat::kCsv;
  } else if (*format == "json") {
    options.format = table::OutputFormat::kJson;
  } else {
    return error_body({400, "REQUEST", "format must be csv or json", "format"});
  }
  // Every row at each thickness of the sweep: `--thickness` of table.
  std::size_t per_row = 1;
  if (const std::string* sweep = find_parameter(query, "thickness")) {
    std::string problem;
    options.thickness = table::read_sweep(*sweep, problem);
    if (!options.thickness) {
      return error_body({400, "INPUT", "thickness: " + problem, "thickness"});
    }
    // Each row of the table yields one result per thickness, so a sweep uses up the row limit that
    // many times faster.
    per_row = table::sweep_texts(*options.thickness).size();
  }
  if (body.empty()) {
    return error_body({400, "INPUT", "no table: the request has no body", ""});
  }
  // The header and kMaxTableRows rows, each at every thickness, their
  // lines ended as the table's reader ends them (LF, CR LF or a CR alone).
  if (table::count_lines(body) * per_row > kMaxTableRows + per_row) {
    // The header is multiplied on the left and allowed for on the right, so it cancels out. With R
    // rows at 3 thicknesses, (1 + R) * 3 > kMaxTableRows + 3 holds just when 3R > kMaxTableRows.
    return error_body(
        {413, "REQUEST",
         "the table has more than " + std::to_string(kMaxTableRows) + " rows",
         ""});
  }
  Answer a;
  std::string errors;
  table::TableStreams streams;
  // Hands out the body piece by piece and drops what was taken from the front of this function's
  // own view. A body of 10 bytes read with a buffer of 4 gives 4, 4, 2 and then 0, which marks the
  // end.
  streams.read = [&body](char* buffer, std::size_t n) -> long {
    const std::size_t got = std::min(n, body.size());
    std::copy_n(body.data(), got, buffer);
    body.remove_prefix(got);
    return static_cast<long>(got);
  };
  streams.write_out = [&a](std::string_view bytes) {
    a.body += bytes;
    return true;
  };
  streams.write_err = [&errors](std::string_view bytes) {
    // The first message is enough for a table that cannot be read at all.
    if (errors.size() < 4096) errors += bytes;
  };
  // Result 2 discards whatever was written to the answer and reports the first error line instead.
  // Any other result sends the table with the status unchanged.
  if (table::run_table(options, streams) == 2) {
    std::string_view line = errors;
    // Without a line end, find() gives npos and the whole text is kept. "deckprop: X" followed by
    // more lines becomes "X".
    line = line.substr(0, line.find('\n'));
    constexpr std::string_view kLead = "deckprop: ";
    if (line.starts_with(kLead)) line.remove_prefix(kLead.size());
    return error_body({400, "INPUT", std::string(line), ""});
  }
  if (options.format == table::OutputFormat::kCsv) {
    a.content_type = kCsv;
    a.headers.emplace_back("Content-Disposition",
                           "attachment; filename=\"decks.csv\"");
  } else {
    a.content_type = "application/x-ndjson; charset=utf-8";
  }
  return a;
}

Answer asset(std::string_view content_type, std::string_view body) {
  Answer a;
  a.content_type = content_type;
  a.body = body;
  return a;
}

// Every address answer() serves, with the method it takes.
struct Route {
  std::string_view path;
  bool post;  // else GET and HEAD
};
// Paths are matched exactly, so their order is free. A new address needs an entry here and a
// branch in answer(): without the entry it gets 404, and without the branch it would be answered
// with the page.
constexpr Route kRoutes[] = {
    {"/", false},
    {"/deckprop.js", false},
    {"/deckprop.css", false},
    {"/favicon.svg", false},
    {"/favicon.ico", false},
    {"/api/grades", false},
    {"/api/calc", false},
    {"/api/calc.csv", false},
    {"/api/calc.xlsx", false},
    {"/api/figures", false},
    {"/api/drawing.svg", false},
    {"/api/drawing.dxf", false},
    {"/api/report.html", false},
    {"/api/table", true},
    {"/api/check", false},
    {"/check_panel.js", false},
    {"/check_panel.css", false},
};

}  // namespace

std::string_view status_message(int status) {
  switch (status) {
    case 400:
      return "the request is malformed";
    case 404:
      return "there is nothing at this address";
    case 405:
      return "this address does not take that method";
    case 408:
      return "the request took too long to arrive";
    case 413:
      return "the request body is larger than 4 MiB";
    case 414:
      return "the request line is too long";
    case 416:
      return "the range cannot be satisfied";
    case 431:
      return "the request's headers are too large";
    case 500:
      return "the server failed to answer";
    case 503:
      return "the server has too many connections; try again";
    default:
      return "the request cannot be answered";
  }
}

// For errors that no single input causes: the code is REQUEST and the input is left empty.
Answer error_answer(int status, std::string_view message) {
  return error_body({status, "REQUEST", std::string(message), ""});
}

// The views refer to string literals, so they stay valid for the whole run.
std::vector<std::string_view> paths() {
  std::vector<std::string_view> out;
  std::ranges::transform(kRoutes, std::back_inserter(out), &Route::path);
  return out;
}

Answer answer(const Request& request) {
  const std::string_view target = request.target;
  // HEAD gets the same answer as GET, body included.
  const bool get = request.method == "GET" || request.method == "HEAD";
  const bool post = request.method == "POST";
  if (!target.starts_with('/')) {
    // A method no address takes (CONNECT with its host and port, OPTIONS
    // *) is refused as a method.
    if (!get && !post) {
      Answer a = error_answer(405, status_message(405));
      a.headers.emplace_back("Allow", "GET, HEAD, POST");
      return a;
    }
    return error_answer(400, "the request target must be a path");
  }
  const std::size_t question = target.find('?');
  // "/api/calc?t=1.6" splits into "/api/calc" and "t=1.6". Without a question mark, substr() takes
  // the whole target. The path is compared as sent, with no percent-decoding.
  const std::string_view path = target.substr(0, question);
  const std::string_view raw_query = question == std::string_view::npos
                                         ? std::string_view{}
                                         : target.substr(question + 1);

  const Route* route = std::ranges::find(kRoutes, path, &Route::path);
  if (route == std::end(kRoutes)) return error_answer(404, status_message(404));
  // A known path with the wrong method gets 405 and the method it does take: POST to /api/calc is
  // told "GET, HEAD", GET to /api/table is told "POST".
  if (route->post ? !post : !get) {
    Answer a = error_answer(405, status_message(405));
    a.headers.emplace_back("Allow", route->post ? "POST" : "GET, HEAD");
    return a;
  }
  // Comes before the test for a body on GET, so an oversized body gets 413 whatever the method.
  if (request.body.size() > kMaxBodyBytes) {
    return error_answer(413, status_message(413));
  }
  if (!route->post && !request.body.empty()) {
    return error_answer(400, "a GET request has no body");
  }
  std::string problem;
  const auto query = read_query(raw_query, problem);
  if (!query) return error_answer(400, problem);

  if (path == "/api/calc") return calc_json(*query);
  if (path == "/api/calc.csv") return calc_csv(*query);
  if (path == "/api/calc.xlsx") return calc_xlsx(*query);
  if (path == "/api/figures") return shown_figures(*query);
  if (path == "/api/drawing.svg") return drawing(*query, DrawingFormat::kSvg);
  if (path == "/api/drawing.dxf") return drawing(*query, DrawingFormat::kDxf);
  if (path == "/api/report.html") return report(*query);
  if (path == "/api/table") return table(*query, request.body);
  if (path == "/api/check") return check_answer(*query);
  // The page reads the deck from its own address (/?t=1.6&...).
  if (path == "/") return asset("text/html; charset=utf-8", page_html());
  // The addresses above take parameters and must be dealt with before this test; those below take
  // none.
  if (!query->empty()) {
    return error_answer(400, "this address takes no query parameters");
  }
  if (path == "/api/grades") return grades();
  if (path == "/deckprop.js") {
    return asset("text/javascript; charset=utf-8", page_script());
  }
  // Both names get the same SVG, since the browser goes by the content type and not by the ending.
  if (path == "/favicon.svg" || path == "/favicon.ico") {
    return asset("image/svg+xml; charset=utf-8", page_icon());
  }
  if (path == "/deckprop.css") {
    return asset("text/css; charset=utf-8", page_style());
  }
  if (path == "/check_panel.js") {
    return asset("text/javascript; charset=utf-8", check_panel_script());
  }
  if (path == "/check_panel.css") {
    return asset("text/css; charset=utf-8", check_panel_style());
  }
  return asset("text/html; charset=utf-8", page_html());
}

}  // namespace serve
