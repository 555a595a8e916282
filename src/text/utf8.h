// UTF-8 read strictly, one decoder for every part that checks or shows
// text: well-formed sequences only, no overlong forms, no surrogates,
// nothing past U+10FFFF.
#ifndef DECKPROP_TEXT_UTF8_H_
#define DECKPROP_TEXT_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The character at the start of a text.
struct Utf8Char {
  std::size_t length = 0;  // its bytes; 0 when the text does not start with
                           // a well-formed character (or is empty)
  char32_t code_point = 0;
};

//   "A..." -> {1, U+0041}   "\xE6\xA8\x99" -> {3, U+6A19}
//   "\xC0\x80" (overlong) -> {0}   "\xED\xA0\x80" (surrogate) -> {0}
Utf8Char utf8_char(std::string_view text);

// Every byte belongs to a well-formed character.
bool is_valid_utf8(std::string_view bytes);

// Appends the code point's UTF-8 bytes.
void append_utf8(std::string& out, char32_t code_point);

// The bytes hold one beyond ASCII.
bool has_high_byte(std::string_view bytes);

}  // namespace text

#endif  // DECKPROP_TEXT_UTF8_H_
