/*
 * Splits a query string at its '&' signs into decoded name and value pairs, in the order sent. It
 * stops at the first bad pair with a message, so a caller gets the whole list or none. Lookup is a
 * linear search, which the limit on the number of pairs keeps short.
 */
#include "web/serve/query.h"

#include <algorithm>
#include <utility>

#include "text/utf8.h"

namespace serve {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one name or value; false on a '%' not followed by two hex digits.
bool percent_decode(std::string_view text, std::string& out) {
  // '+' becomes a space, and "%E3" becomes the byte 14 * 16 + 3 = 227. One escape may be only part
  // of a character, so UTF-8 is checked on the whole text afterwards.
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must exist before they are read: "%4" has size 2, and 0 + 2 >= 2 refuses it.
      if (i + 2 >= text.size()) return false;
      const int high = hex_digit(text[i + 1]);
      const int low = hex_digit(text[i + 2]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

// A pair's text for a message, cut short if long.
std::string shown(std::string_view pair) {
  constexpr std::size_t kShown = 40;  // bytes of a pair quoted in a message
  if (pair.size() <= kShown) return std::string(pair);
  return std::string(pair.substr(0, kShown)) + "...";
}

}  // namespace

std::optional<std::vector<QueryParameter>> read_query(std::string_view query,
                                                      std::string& problem) {
  std::vector<QueryParameter> pairs;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query.remove_prefix(end == std::string_view::npos ? query.size() : end + 1);
    // Empty pairs are skipped before the count, so "a=1&&b=2" holds two parameters.
    if (pair.empty()) continue;
    if (pairs.size() == kMaxQueryParameters) {
      problem = "more than " + std::to_string(kMaxQueryParameters) +
                " query parameters";
      return std::nullopt;
    }
    // Only the first '=' divides: "a=b=c" has the value "b=c", and "a" alone has an empty value.
    const std::size_t equals = pair.find('=');
    QueryParameter p;
    if (!percent_decode(pair.substr(0, equals), p.name) ||
        (equals != std::string_view::npos &&
         !percent_decode(pair.substr(equals + 1), p.value))) {
      problem = "bad percent-encoding in '" + shown(pair) + "'";
      return std::nullopt;
    }
    if (!text::is_valid_utf8(p.name) || !text::is_valid_utf8(p.value)) {
      problem = "query parameter '" + shown(pair) + "' is not UTF-8 text";
      return std::nullopt;
    }
    if (p.name.empty()) {
      problem = "query parameter without a name: '" + shown(pair) + "'";
      return std::nullopt;
    }
    // Names are compared after decoding, so "t=1&%74=2" is refused as a repeated t.
    if (find_parameter(pairs, p.name) != nullptr) {
      problem = "query parameter '" + p.name + "' given more than once";
      return std::nullopt;
    }
    pairs.push_back(std::move(p));
  }
  return pairs;
}

// Null means absent, while an empty value gives a pointer to an empty string. The pointer is into
// the vector and lasts only until that changes.
const std::string* find_parameter(const std::vector<QueryParameter>& query,
                                  std::string_view name) {
  const auto found = std::ranges::find(query, name, &QueryParameter::name);
  return found == query.end() ? nullptr : &found->value;
}

}  // namespace serve
