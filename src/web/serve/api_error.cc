/*
 * Turns a query into a deck request or a refusal, and refusals into JSON. read_profile rejects
 * unknown names, then hands the given texts to the deck reader and turns its problems into
 * ApiErrors through input_error. Faults met later, in the computation, come through fault_error.
 * error_body writes either kind in one JSON form, and nothing is kept between calls.
 */
#include "web/serve/api_error.h"

#include <algorithm>

#include "deck_io/deck_inputs.h"
#include "deck_io/deck_reader.h"
#include "deck_io/figure_output.h"
#include "text/fault_message.h"

namespace serve {
namespace {

constexpr std::string_view kJson = "application/json; charset=utf-8";

// A profile's query parameter: an input's, or one of `extra`.
bool allowed(std::string_view name, std::span<const std::string_view> extra) {
  return std::ranges::any_of(deck_io::deck_inputs(),
                             [&](const deck_io::InputSpec& in) {
                               return in.parameter() == name;
                             }) ||
         std::ranges::any_of(extra,
                             [&](std::string_view n) { return n == name; });
}

}  // namespace

// The lambda writes a problem's code, message and field but not its own list, so "problems" is one
// level deep. An empty field becomes a bare null, not "".
Answer error_body(const ApiError& p) {
  Answer a;
  a.status = p.status;
  a.content_type = kJson;
  const auto object = [](const ApiError& q) {
    return "{\"code\": " + deck_io::json_string(q.code) +
           ", \"message\": " + deck_io::json_string(q.message) +
           ", \"field\": " +
           (q.field.empty() ? "null" : deck_io::json_string(q.field)) + "}";
  };
  a.body = "{\"error\": " + object(p);
  if (!p.all.empty()) {
    a.body += ", \"problems\": [";
    for (std::size_t i = 0; i < p.all.size(); ++i) {
      a.body += (i == 0 ? "" : ", ") + object(p.all[i]);
    }
    a.body += ']';
  }
  a.body += "}\n";
  return a;
}

// A problem tied to no input leaves the field empty, which error_body writes as null.
ApiError input_error(const deck_io::Problem& p, int status) {
  return ApiError{status, p.code, p.message,
                  p.field
                      ? std::string(deck_io::input_spec(*p.field).parameter())
                      : std::string()};
}

std::optional<ApiError> read_profile(const std::vector<QueryParameter>& query,
                                     std::span<const std::string_view> extra,
                                     deck_io::DeckRequest& deck) {
  // Names are checked before any value is read, so a misspelt name is reported itself, not as the
  // input it leaves missing.
  for (const QueryParameter& p : query) {
    if (!allowed(p.name, extra)) {
      return ApiError{400, "REQUEST",
                      "unknown query parameter '" + p.name + "'", p.name};
    }
  }
  deck_io::DeckTexts texts;
  for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
    // "t=" sets an empty text, while an absent t is not set at all.
    if (const std::string* v = find_parameter(query, in.parameter())) {
      texts.set(in.input, *v);
    }
  }
  const std::vector<deck_io::Problem> problems =
      deck_io::read_deck(texts, deck);
  if (problems.empty()) return std::nullopt;
  // The first problem is both the error and the head of its list, so a single problem still gives
  // a list of one.
  ApiError first = input_error(problems.front());
  for (const deck_io::Problem& p : problems) {
    first.all.push_back(input_error(p));
  }
  return first;
}

ApiError fault_error(core::Fault fault) {
  const text::FaultMessage m = text::fault_message(fault);
  return ApiError{422, std::string(m.code), std::string(m.words), ""};
}

}  // namespace serve
