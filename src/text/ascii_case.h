// Texts compared regardless of the case of ASCII letters; a byte beyond
// ASCII compares as it is.  (The programs keep the "C" locale, whose
// tolower is this, and need no locale for it.)
#ifndef DECKPROP_TEXT_ASCII_CASE_H_
#define DECKPROP_TEXT_ASCII_CASE_H_

#include <algorithm>
#include <string_view>

namespace text {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// a and b are the same but for the case of ASCII letters:
//   "Steel" and "steel", "UTF-8" and "utf-8", "B0" and "b0"
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return ascii_lower(x) == ascii_lower(y);
  });
}

}  // namespace text

#endif  // DECKPROP_TEXT_ASCII_CASE_H_
