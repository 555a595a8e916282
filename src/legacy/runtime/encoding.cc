#include "legacy/runtime/encoding.h"

#include <algorithm>
#include <cstring>

namespace runtime {
namespace {

constexpr std::string_view kScreenClear = "\x1b[2J";
constexpr std::string_view kHomeAndClear = "\x1b[H\x1b[2J";

}  // namespace

std::optional<Encoding> parse_encoding(std::string_view value) {
  if (value == "sjis") return Encoding::kSjis;
  if (value == "utf-8") return Encoding::kUtf8;
  return std::nullopt;
}

WriteStatus Utf8Sink::write(std::string_view bytes) {
  // A request is passed on in one write while its conversion fits the
  // buffer, as every record does.  A screen clear is ASCII in both
  // encodings, so the cursor home goes in before the conversion.
  char out[16 * 1024];
  std::size_t n = 0;
  WriteStatus status = WriteStatus::kWritten;
  auto flush = [&] {
    const WriteStatus s = target_->write(std::string_view(out, n));
    if (s != WriteStatus::kWritten) status = s;
    n = 0;
    return s != WriteStatus::kNoSpace && s != WriteStatus::kAccessDenied;
  };
  while (!bytes.empty()) {
    std::size_t clear = std::string_view::npos;
    if (home_on_clear_) clear = bytes.find(kScreenClear);
    std::string_view text = bytes.substr(0, clear);
    bytes.remove_prefix(text.size());
    while (!text.empty()) {
      n += converter_.convert(text, out + n, sizeof out - n);
      if (!text.empty() && !flush()) return status;
    }
    if (clear != std::string_view::npos) {
      if (sizeof out - n < kHomeAndClear.size() && !flush()) return status;
      std::memcpy(out + n, kHomeAndClear.data(), kHomeAndClear.size());
      n += kHomeAndClear.size();
      bytes.remove_prefix(kScreenClear.size());
    }
  }
  if (n > 0) flush();
  return status;
}

long Cp932Source::read(char* data, std::size_t n) {
  while (converted_begin_ == converted_end_) {
    const long got = raw_->read(raw_bytes_ + raw_size_, kRawSize - raw_size_);
    if (got < 0) return got;
    const bool at_end = got == 0;
    if (at_end && raw_size_ == 0) return 0;
    std::string_view in(raw_bytes_, raw_size_ + static_cast<std::size_t>(got));
    converted_begin_ = 0;
    converted_end_ =
        converter_.convert(in, converted_, sizeof converted_, !at_end);
    // What did not convert yet (an incomplete sequence) waits for more.
    std::memmove(raw_bytes_, in.data(), in.size());
    raw_size_ = in.size();
  }
  const std::size_t count = std::min(n, converted_end_ - converted_begin_);
  std::memcpy(data, converted_ + converted_begin_, count);
  converted_begin_ += count;
  return static_cast<long>(count);
}

}  // namespace runtime
