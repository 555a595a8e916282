// Fuzzes deckprop serve's request-to-answer path, serve::answer(), in this
// process: every address, its query read and each profile read as calc
// reads it, computed, drawn, reported, and tables read as table reads them.
// The whole program's sources are built here by clang, whose execution
// character set is UTF-8: the legacy program's texts differ from the real
// program's, but none of them is on this path.
//
// Input: byte 0 picks the method (GET, HEAD, POST, PUT, DELETE, PATCH by
// its value modulo 6); the rest up to the first LF is the target, the rest
// after it the body.
//
// Checked for every request:
//   - the status is one of 200, 400, 404, 405, 413, 422;
//   - the answer has a content type, with charset=utf-8, and its body is
//     UTF-8 text;
//   - an error's body is a JSON object {"error": {"code", "message",
//     "field"}} with texts for code and message; a 405 says which methods
//     its address takes (Allow); a 200 from /api/calc is a JSON object with
//     a null "error";
//   - the same request answered again gives the same answer (no state is
//     kept between requests).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "text/utf8.h"
#include "web/serve/api.h"

namespace {

[[noreturn]] void fail(const std::string& what, std::string_view target) {
  std::fprintf(stderr, "serve_fuzzer: %s\n  target: %.*s\n", what.c_str(),
               static_cast<int>(std::min<std::size_t>(target.size(), 300)),
               target.data());
  std::abort();
}

std::string header(const serve::Answer& a, std::string_view name) {
  for (const auto& [n, v] : a.headers) {
    if (n == name) return v;
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  static constexpr std::string_view kMethods[] = {"GET", "HEAD",   "POST",
                                                  "PUT", "DELETE", "PATCH"};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  const std::size_t line_end = bytes.find('\n');
  const std::string_view target = bytes.substr(0, line_end);
  const std::string_view body = line_end == std::string_view::npos
                                    ? std::string_view{}
                                    : bytes.substr(line_end + 1);
  const serve::Request request{kMethods[data[0] % 6], target, body};
  const serve::Answer a = serve::answer(request);

  switch (a.status) {
    case 200:
    case 400:
    case 404:
    case 405:
    case 413:
    case 422:
      break;
    default:
      fail("status " + std::to_string(a.status), target);
  }
  if (a.content_type.find("; charset=utf-8") == std::string::npos) {
    fail("content type '" + a.content_type + "'", target);
  }
  if (!text::is_valid_utf8(a.body)) fail("a body that is not UTF-8", target);
  const bool json = a.content_type.starts_with("application/json");
  if (a.status != 200 && a.status != 422 && !json) {
    fail("an error that is not JSON", target);
  }
  if (json) {
    const auto parsed = nlohmann::json::parse(a.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      fail("a JSON body that does not parse: " + a.body.substr(0, 200), target);
    }
    if (a.status == 200 || a.status == 422) {
      if (target.starts_with("/api/calc?") &&
          (!parsed.contains("error") ||
           parsed["error"].is_null() != (a.status == 200))) {
        fail("calc's object without its error", target);
      }
    } else {
      const auto& e = parsed["error"];
      if (!e.is_object() || !e["code"].is_string() ||
          !e["message"].is_string() ||
          !(e["field"].is_null() || e["field"].is_string())) {
        fail("an error body without its code, message and field: " + a.body,
             target);
      }
    }
  }
  if ((a.status == 405) != !header(a, "Allow").empty()) {
    fail("Allow without a 405 or a 405 without Allow", target);
  }
  const serve::Answer again = serve::answer(request);
  if (again.status != a.status || again.body != a.body ||
      again.content_type != a.content_type) {
    fail("a second answer differs", target);
  }
  return 0;
}
