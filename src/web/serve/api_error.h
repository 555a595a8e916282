// Why a request gets no answer but an error, as every address of `deckprop
// serve` says it: {"error": {"code", "message", "field"}, "problems": [...]},
// and a profile read from a query through the deck reader.
#ifndef DECKPROP_WEB_SERVE_API_ERROR_H_
#define DECKPROP_WEB_SERVE_API_ERROR_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "deck_io/deck_request.h"
#include "deck_io/problem.h"
#include "web/serve/api.h"
#include "web/serve/query.h"

namespace serve {

// Why a request gets no figures, as its answer says it.
struct ApiError {
  int status = 400;
  std::string code = "REQUEST";
  std::string message;
  std::string field;  // the query parameter it is about, or ""
  // Every problem of a refused profile, the first one the same as this.
  std::vector<ApiError> all = {};
};

// The error's JSON answer, of its status.
Answer error_body(const ApiError& p);

// The problem as an answer names its field: the query parameter.
ApiError input_error(const deck_io::Problem& p, int status = 400);

// The fault's answer: 422 with the dialogue's code and words.
ApiError fault_error(core::Fault fault);

// Reads the profile's parameters through the deck reader: every problem of
// a refused profile, or a parameter that is neither a profile's nor one of
// `extra`.
std::optional<ApiError> read_profile(const std::vector<QueryParameter>& query,
                                     std::span<const std::string_view> extra,
                                     deck_io::DeckRequest& deck);

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_API_ERROR_H_
