#include "text/encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "text/utf8.h"

namespace text {
namespace {

// The length of the character a sequence that did not convert starts with:
// a whole well-formed character is replaced once, anything else a byte at a
// time.
std::size_t unconverted_length(std::string_view in, bool from_utf8) {
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(in[i]);
  };
  const unsigned char lead = byte(0);
  if (from_utf8) {
    const std::size_t n = utf8_char(in).length;
    return n == 0 ? 1 : n;
  }
  const bool double_byte =
      (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  if (double_byte && in.size() >= 2 && byte(1) >= 0x40 && byte(1) <= 0xFC &&
      byte(1) != 0x7F) {
    return 2;
  }
  return 1;
}

}  // namespace

Converter::Converter(const char* to, const char* from,
                     std::string_view replacement)
    : cd_(iconv_open(to, from)),
      replacement_(replacement),
      from_utf8_(std::string_view(from) == "UTF-8") {
  // iconv_open's failure value is (iconv_t)-1: the C library cannot convert
  // between the two (a static program without its conversion modules).
  if (cd_ ==
      reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    throw std::system_error(errno, std::generic_category(),
                            std::string("cannot convert from ") + from +
                                " to " + to + " (iconv_open)");
  }
}

Converter::~Converter() { iconv_close(cd_); }

std::size_t Converter::convert(std::string_view& in, char* out,
                               std::size_t out_size, bool more_follows) {
  char* out_next = out;
  std::size_t out_left = out_size;
  while (!in.empty() && out_left >= kMinOutput) {
    char* in_next = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    const std::size_t r = iconv(cd_, &in_next, &in_left, &out_next, &out_left);
    in.remove_prefix(in.size() - in_left);
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;
    if (errno == EINVAL && more_follows) break;
    // EILSEQ, or an incomplete sequence at the very end: replaced.
    if (out_left < replacement_.size()) break;
    std::memcpy(out_next, replacement_.data(), replacement_.size());
    out_next += replacement_.size();
    out_left -= replacement_.size();
    in.remove_prefix(unconverted_length(in, from_utf8_));
  }
  return static_cast<std::size_t>(out_next - out);
}

namespace {

std::string convert_all(Converter& converter, std::string_view in) {
  std::string out;
  char buffer[256];
  while (!in.empty()) {
    out.append(buffer, converter.convert(in, buffer, sizeof buffer));
  }
  return out;
}

}  // namespace

namespace {

// Bytes below 0x80 are the same characters in code page 932 as in UTF-8
// (0x5C a backslash, 0x7E a tilde), so such a text needs no converter.
bool all_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
}

}  // namespace

// Each thread converts with converters of its own, opened when it first
// meets a text that is not ASCII: opening one takes a lock of the C library,
// and a converter is not safe to share.
std::string cp932_to_utf8(std::string_view cp932) {
  if (all_ascii(cp932)) return std::string(cp932);
  thread_local Converter converter("UTF-8", "CP932", "\xEF\xBF\xBD");
  return convert_all(converter, cp932);
}

std::string utf8_to_cp932(std::string_view utf8) {
  if (all_ascii(utf8)) return std::string(utf8);
  thread_local Converter converter("CP932", "UTF-8", "?");
  return convert_all(converter, utf8);
}

bool utf8_text_to_cp932(std::string_view utf8, std::string& cp932) {
  if (!is_valid_utf8(utf8)) return false;
  cp932 = utf8_to_cp932(utf8);
  // A character without a code page 932 form is replaced: it does not come
  // back.
  return cp932_to_utf8(cp932) == utf8;
}

bool cp932_text_to_utf8(std::string_view cp932, std::string& utf8) {
  utf8 = cp932_to_utf8(cp932);
  // Code page 932 has no U+FFFD: one in the text stands for a sequence
  // that did not convert.  (A round trip would refuse the codes that share
  // a character with another, as NEC's 0x8790 shares U+2252 with 0x81E0.)
  return utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

}  // namespace text
