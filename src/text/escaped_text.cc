#include "text/escaped_text.h"

#include <cstddef>

#include "text/utf8.h"

namespace text {
namespace {

// The length of the well-formed UTF-8 character at the start of `text`,
// or 0; U+0080 to U+009F are controls and are shown as escapes too.
std::size_t utf8_length(std::string_view text) {
  const Utf8Char c = utf8_char(text);
  if (c.code_point >= 0x80 && c.code_point <= 0x9F) return 0;
  return c.length;
}

}  // namespace

std::string escaped_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    std::size_t n = 1;
    if (c == '\\') {
      shown += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else if (c >= 0x80 && (n = utf8_length(text)) > 0) {
      shown.append(text.substr(0, n));
    } else {
      n = 1;
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    }
    text.remove_prefix(n);
  }
  return shown;
}

}  // namespace text
