/*
 * Turns typed or tabulated texts into the values a deck profile holds, and turns such values back
 * into text. Each read_ function returns true with its output set, or false with an AnswerError
 * whose message goes through quoted_text where it shows the input. Texts cross between UTF-8 and
 * code page 932 through one converter per direction and thread, and the two checked conversions
 * detect loss by converting back and comparing.
 */
#include "deck_io/answer_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/grade_table.h"
#include "text/encoding.h"
#include "text/io_code.h"
#include "text/number_text.h"
#include "text/shortest_float.h"

namespace deck_io {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// True for an empty text too; read_dimension relies on that when nothing follows the field.
bool only_blanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), blank);
}

}  // namespace

std::string quoted_text(std::string_view text) {
  constexpr std::size_t kShown = 40;  // bytes of a long text shown
  std::string q = "'";
  // The limit counts bytes of the input, not of the output: one control byte becomes four
  // characters, so 0x0A is written as \x0A.
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      q += "\\x";
      q += kHex[c >> 4];
      q += kHex[c & 15];
    } else {
      q += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) q += "...";
  return q + "'";
}

bool read_dimension(std::string_view text, float& value, AnswerError& error) {
  if (only_blanks(text)) {
    error = {"INPUT", "empty dimension"};
    return false;
  }
  // The field's text as the dialogue collects it from a typed line.
  char collected[kDimensionWidth];
  std::size_t collected_size = 0;
  std::size_t taken = 0;
  // Skipped blanks and zeros still use up the ten bytes, so collected_size never passes taken and
  // the buffer cannot overflow.
  for (; taken < text.size() && taken < kDimensionWidth; ++taken) {
    const char c = text[taken];
    // The line end is not consumed, so the test of the rest finds it and refuses the text.
    if (c == '\r' || c == '\n') break;
    if (c == ',') {
      // Steps over the comma so that it is not part of the rest: "5," reads as 5, while "1,5"
      // leaves "5" and is refused.
      ++taken;
      break;
    }
    if (blank(c)) continue;
    // Leading means before the first collected byte: "0012" collects "12", but "-05" keeps its
    // zero after the sign.
    if (c == '0' && collected_size == 0) continue;
    collected[collected_size++] = c;
  }
  if (!only_blanks(text.substr(taken))) {
    error = {"INPUT", quoted_text(text) +
                          " runs past the dimension's field of " +
                          std::to_string(kDimensionWidth) + " bytes"};
    return false;
  }
  const text::IoCode code =
      text::convert_real(std::string_view(collected, collected_size), 0, value);
  if (code != text::IoCode::kNone) {
    const std::string code_text = "F" + std::to_string(static_cast<int>(code));
    error = {code_text, quoted_text(text) + " is not a number (" + code_text +
                            " " + std::string(text::io_code_words(code)) + ")"};
    return false;
  }
  return true;
}

bool read_kind(std::string_view text, core::DeckKind& kind,
               AnswerError& error) {
  if (text != "DECK" && text != "KEYS") {
    error = {"INPUT", "kind " + quoted_text(text) + " is not DECK or KEYS"};
    return false;
  }
  std::copy(text.begin(), text.end(), kind.begin());
  return true;
}

bool read_grade(std::string_view text, std::array<char, 6>& grade, float& Teq,
                AnswerError& error) {
  // The field is blanked before the checks, so a refused grade has still changed it; Teq is
  // written only on success.
  grade.fill(' ');
  if (text.size() > grade.size()) {
    error = {"INPUT", "grade " + quoted_text(text) + " is longer than 6 bytes"};
    return false;
  }
  std::copy(text.begin(), text.end(), grade.begin());
  const core::GradeAllowance allowance = core::grade_allowance(grade);
  if (text.empty() || !allowance.found) {
    error = {"INPUT", "grade " + quoted_text(text) +
                          " is not in the grade table (ZPK00 to ZPK200)"};
    return false;
  }
  Teq = allowance.Teq;
  return true;
}

bool read_name(std::string_view cp932, std::array<char, 20>& name,
               AnswerError& error) {
  name.fill(' ');
  if (cp932.size() > name.size()) {
    error = {"INPUT", "name is longer than 20 bytes of code page 932"};
    return false;
  }
  // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
  // control bytes. A two-byte character's second byte is at least 0x40 and not 0x7F, so testing
  // single bytes is enough.
  const auto control = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  };
  if (std::any_of(cp932.begin(), cp932.end(), control)) {
    error = {"INPUT", "name holds a control byte"};
    return false;
  }
  std::copy(cp932.begin(), cp932.end(), name.begin());
  return true;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      n = 1;
      cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2;
      cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3;
      cp = b & 0x07u;
    } else {
      return false;
    }
    // The last continuation byte, at i + n, must lie inside the text.
    if (i + n >= bytes.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Six bits per continuation byte: E3 81 82 gives 3, then 0xC1, then 0x3042.
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF.
    constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the number of continuation bytes: C0 80 decodes to 0, below 0x80, and
    // is refused.
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

namespace {

std::string convert_all(text::Converter& converter, std::string_view in) {
  std::string out;
  char buffer[256];
  while (!in.empty()) {
    // convert has to shorten `in` on each call, as the loop ends only once it is empty.
    const std::size_t n = converter.convert(in, buffer, sizeof buffer);
    out.append(buffer, n);
  }
  return out;
}

}  // namespace

std::string cp932_to_utf8(std::string_view cp932) {
  thread_local text::Converter converter("UTF-8", "CP932", "\xEF\xBF\xBD");
  return convert_all(converter, cp932);
}

std::string utf8_to_cp932(std::string_view utf8) {
  thread_local text::Converter converter("CP932", "UTF-8", "?");
  return convert_all(converter, utf8);
}

bool utf8_text_to_cp932(std::string_view utf8, std::string& cp932) {
  if (!is_valid_utf8(utf8)) return false;
  // The output is set before the comparison, so on a false return it may hold the text with '?' in
  // place of characters. A typed '?' comes back unchanged and passes.
  cp932 = utf8_to_cp932(utf8);
  // A character without a code page 932 form is replaced: it does not come
  // back.
  return cp932_to_utf8(cp932) == utf8;
}

bool cp932_text_to_utf8(std::string_view cp932, std::string& utf8) {
  utf8 = cp932_to_utf8(cp932);
  return utf8_to_cp932(utf8) == cp932;
}

void append_shortest(std::string& out, float value) {
  char digits[text::kShortestFloatRoom];
  // write_shortest returns the end of what it wrote, so the two pointers form the range to append.
  out.append(digits, text::write_shortest(digits, value));
}

std::string shortest_text(float value) {
  std::string s;
  append_shortest(s, value);
  return s;
}

// Cuts blanks at the end only, and a name of nothing but blanks gives an empty view.
std::string_view trimmed_name(const std::array<char, 20>& name) {
  std::string_view s = core::as_text(name);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace deck_io
