/*
 * Normalises typed text: full-width characters become ASCII, and surrounding or lone blanks are
 * recognised.
 */
#include "deck_io/typed_text.h"

#include "text/utf8.h"

namespace deck_io {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The ASCII character a typed character stands for, or 0.
char ascii_of(char32_t cp) {
  // The two ranges lie a fixed 0xFEE0 apart: U+FF11 gives 0x31, '1'.
  if (cp >= 0xFF01 && cp <= 0xFF5E) return static_cast<char>(cp - 0xFEE0);
  switch (cp) {
    case 0x3000:
      return ' ';
    case 0x2212:
    case 0x30FC:
      return '-';
    case 0x3002:
      return '.';
    default:
      return 0;
  }
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool blank_text(std::string_view text, bool cp932) {
  const std::string_view kIdeographicBlank = cp932 ? "\x81\x40" : "\u3000";
  while (!text.empty()) {
    if (blank(text.front())) {
      text.remove_prefix(1);
    } else if (text.starts_with(kIdeographicBlank)) {
      text.remove_prefix(kIdeographicBlank.size());
    } else {
      return false;
    }
  }
  return true;
}

std::string_view typed_ascii(std::string_view utf8, std::string& buffer) {
  // The result may view either the argument or `buffer`, so both must outlive it.
  if (!text::has_high_byte(utf8)) return utf8;
  buffer.clear();
  while (!utf8.empty()) {
    const text::Utf8Char c = text::utf8_char(utf8);
    const char a = c.length == 0 ? 0 : ascii_of(c.code_point);
    // A length of 0 means no character was decoded; one byte is then copied unchanged, so the loop
    // still advances.
    const std::size_t n = c.length == 0 ? 1 : c.length;
    if (a != 0) {
      buffer += a;
    } else {
      buffer.append(utf8.substr(0, n));
    }
    utf8.remove_prefix(n);
  }
  return buffer;
}

}  // namespace deck_io
