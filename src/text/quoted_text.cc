#include "text/quoted_text.h"

#include "text/utf8.h"

namespace text {

std::string quoted_text(std::string_view text) {
  constexpr std::size_t kShown = 40;  // bytes of a long text shown
  std::string q = "'";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const Utf8Char u = utf8_char(text.substr(i));
    const std::size_t n = u.length == 0 ? 1 : u.length;
    if (i + n > kShown) break;
    if (c < 0x20 || c == 0x7F || u.length == 0) {
      constexpr char kHex[] = "0123456789ABCDEF";
      q += "\\x";
      q += kHex[c >> 4];
      q += kHex[c & 15];
    } else {
      q.append(text.substr(i, n));
    }
    i += n;
  }
  if (i < text.size()) q += "...";
  return q + "'";
}

}  // namespace text
