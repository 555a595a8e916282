#include "text/encoding.h"

#include <cerrno>
#include <cstring>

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
    const std::size_t n = lead >= 0xF0 && lead <= 0xF4   ? 4
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                                                         : 1;
    if (n > in.size()) return 1;
    for (std::size_t i = 1; i < n; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return 1;
    }
    return n;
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
      from_utf8_(std::string_view(from) == "UTF-8") {}

Converter::~Converter() {
  // iconv_open's failure value is (iconv_t)-1.
  if (cd_ !=
      reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    iconv_close(cd_);
  }
}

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

std::string convert_all(const char* to, const char* from,
                        std::string_view replacement, std::string_view in) {
  Converter converter(to, from, replacement);
  std::string out;
  char buffer[256];
  while (!in.empty()) {
    out.append(buffer, converter.convert(in, buffer, sizeof buffer));
  }
  return out;
}

}  // namespace

std::string cp932_to_utf8(std::string_view cp932) {
  return convert_all("UTF-8", "CP932", "\xEF\xBF\xBD", cp932);
}

std::string utf8_to_cp932(std::string_view utf8) {
  return convert_all("CP932", "UTF-8", "?", utf8);
}

}  // namespace text
