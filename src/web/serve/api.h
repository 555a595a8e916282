// deckprop serve's answers: a request in, the answer out, without a socket,
// so that every path from a request to its answer can be tested and fuzzed
// as a function.  Nothing from a request reaches a file, a shell or a
// command, and nothing is kept from one request to the next.
#ifndef DECKPROP_WEB_SERVE_API_H_
#define DECKPROP_WEB_SERVE_API_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serve {

// A request as the HTTP server has read it.
struct Request {
  std::string_view method;  // "GET", "HEAD", "POST", ...
  std::string_view target;  // path and query as sent: "/api/calc?t=1.2&..."
  std::string_view body;
};

// The answer to one request.
struct Answer {
  int status = 200;
  std::string content_type;  // with its charset for text
  std::string body;
  // Headers beyond those every answer carries, or in their place: Allow,
  // Content-Disposition, the report's Content-Security-Policy.
  std::vector<std::pair<std::string, std::string>> headers;
};

// The largest request body (a table upload), in bytes: 4 MiB.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{4} << 20;
// The most rows an uploaded table may hold.
inline constexpr std::size_t kMaxTableRows = 10000;

// The answer to the request:
//   GET /                      the page; /deckprop.js and /deckprop.css its
//                              script and style sheet
//   GET /api/grades            the coated deck's grades (JSON)
//   GET /api/calc?PROFILE      `deckprop calc --format json` for the profile
//   GET /api/calc.csv?PROFILE  `deckprop calc --format csv`
//   GET /api/calc.xlsx?PROFILE `deckprop calc --format xlsx`
//   GET /api/drawing.svg?PROFILE[&view=pitch|sheet]  `deckprop draw`
//   GET /api/drawing.dxf?PROFILE[&view=pitch|sheet]  `... --format dxf`
//   GET /api/report.html?PROFILE  the printable HTML report
//   POST /api/table[?format=csv|json]  `deckprop table` of the CSV body
//   GET /api/check?PROFILE&CHECK  `deckprop check --format json`
//                              (web/serve/check_api.h); /check_panel.js and
//                              /check_panel.css the page's span panel
// PROFILE: family, t, w, h, b0, b1, b2, f0, d, and kind, name, grade as
// calc's options.  A profile calc refuses is a 400 with calc's message, one
// whose computation faults a 422; a malformed query a 400, an unknown path
// a 404, another method a 405, a body or table too large a 413.  Errors are
// JSON: {"error": {"code": ..., "message": ..., "field": ...}}.
Answer answer(const Request& request);

// Every path answer() serves ("/", "/api/calc", ...); any other is a 404.
std::vector<std::string_view> paths();

// An error answer of the status with the message, as answer() gives them;
// for the HTTP server's own refusals (414, 431, 503, ...).
Answer error_answer(int status, std::string_view message);

// The reason phrase's words for a status that the server gives:
//   414 -> "the request line is too long"
std::string_view status_message(int status);

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_API_H_
