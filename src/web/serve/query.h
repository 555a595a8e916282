// The query of a request's target, read strictly: a malformed one is
// refused with a reason rather than guessed at.
#ifndef DECKPROP_WEB_SERVE_QUERY_H_
#define DECKPROP_WEB_SERVE_QUERY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace serve {

// One name=value pair, both percent-decoded.
struct QueryParameter {
  std::string name;
  std::string value;
};

// More pairs than this is not a request of the page's.
inline constexpr std::size_t kMaxQueryParameters = 32;

// Reads an application/x-www-form-urlencoded query (without the '?'): pairs
// split at '&', '+' a blank, '%' followed by two hex digits a byte.  Empty
// pairs are skipped.  Fails, saying why, on a '%' without two hex digits, a
// pair without a name, a name given twice, text that is not UTF-8 once
// decoded, or more than kMaxQueryParameters pairs:
//   "t=1.2&name=%E6%A8%99" -> {t: "1.2", name: "標"}
//   "t=1%2"                -> "bad percent-encoding in 't=1%2'"
std::optional<std::vector<QueryParameter>> read_query(std::string_view query,
                                                      std::string& problem);

// The value of the parameter named, or nullptr.
const std::string* find_parameter(const std::vector<QueryParameter>& query,
                                  std::string_view name);

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_QUERY_H_
