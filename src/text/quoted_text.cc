#include "text/quoted_text.h"

#include "text/escaped_text.h"
#include "text/utf8.h"

namespace text {

std::string quoted_text(std::string_view text) {
  constexpr std::size_t kShown = 40;  // bytes of a long text shown
  // The longest start of at most kShown bytes that cuts no character.
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char u = utf8_char(text.substr(i));
    const std::size_t n = u.length == 0 ? 1 : u.length;
    if (i + n > kShown) break;
    i += n;
  }
  return "'" + escaped_text(text.substr(0, i)) +
         (i < text.size() ? "...'" : "'");
}

}  // namespace text
