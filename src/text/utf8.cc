/*
 * Decodes and encodes UTF-8 one character at a time. Validation repeats the strict decoder over a
 * shrinking view, so both accept exactly the same sequences; a length of 0 is the decoder's only
 * sign of failure.
 */
#include "text/utf8.h"

#include <algorithm>

namespace text {

Utf8Char utf8_char(std::string_view text) {
  if (text.empty()) return {};
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t n = 0;
  char32_t cp = 0;
  // The second byte's range keeps out the overlong forms, the surrogates
  // and what lies past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0FU;
    if (lead == 0xE0) low = 0xA0;
    // ED A0 80 would decode to 0xD000 | 0x20 << 6 = U+D800, the first surrogate.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07U;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  // The size is tested first, so no later read passes the text's end.
  if (text.size() < n || byte(1) < low || byte(1) > high) return {};
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0U) != 0x80U) return {};
    cp = (cp << 6) | (byte(i) & 0x3FU);
  }
  return {n, cp};
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    // ASCII runs first: most texts are.
    if (static_cast<unsigned char>(bytes.front()) < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    const Utf8Char c = utf8_char(bytes);
    // Must return here: removing zero bytes would loop forever.
    if (c.length == 0) return false;
    bytes.remove_prefix(c.length);
  }
  return true;
}

// The code point is not checked. U+6A19 takes three bytes: 0xE0 | 6, 0x80 | 0x28, 0x80 | 0x19,
// giving E6 A8 99.
void append_utf8(std::string& out, char32_t code_point) {
  const auto put = [&](char32_t v) { out += static_cast<char>(v); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

bool has_high_byte(std::string_view bytes) {
  // Where char is signed, high bytes are negative, so the comparison needs the cast.
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x80;
  });
}

}  // namespace text
