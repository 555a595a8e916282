// Byte strings as the tests and fuzzers look at them: a printable spelling
// for messages, and how often a piece occurs.
#ifndef DECKPROP_TESTS_BYTE_STRINGS_H_
#define DECKPROP_TESTS_BYTE_STRINGS_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The bytes with every one outside printable ASCII, and the backslash,
// written as \xNN.
inline std::string printable(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '\\') {
      s.push_back(c);
    } else {
      char hex[8];
      (void)std::snprintf(hex, sizeof hex, "\\x%02X", u);
      s += hex;
    }
  }
  return s;
}

// The occurrences of `part` in s, overlapping ones included.
inline std::size_t occurrences(std::string_view s, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string_view::npos;
       at = s.find(part, at + 1)) {
    ++n;
  }
  return n;
}

#endif  // DECKPROP_TESTS_BYTE_STRINGS_H_
