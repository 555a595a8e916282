// Code page 932 and UTF-8: the program's bytes are code page 932 text; on a
// UTF-8 terminal or print filter they are converted on their way out, and
// the keyboard's UTF-8 lines on their way in.  Widths, fields and rules keep
// counting code page 932 bytes either way.
#ifndef DECKPROP_LEGACY_RUNTIME_ENCODING_H_
#define DECKPROP_LEGACY_RUNTIME_ENCODING_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/input_buffer.h"
#include "text/encoding.h"

namespace runtime {

enum class Encoding { kSjis, kUtf8 };

// "sjis" or "utf-8"; nothing for any other value.
std::optional<Encoding> parse_encoding(std::string_view value);

using text::Converter;

// Passes code page 932 bytes on as UTF-8.  On the console a screen clear
// (ESC [ 2 J) also homes the cursor, which a DOS console did by itself.
class Utf8Sink : public ByteSink {
 public:
  Utf8Sink(ByteSink& target, bool home_on_clear)
      : target_(&target), home_on_clear_(home_on_clear) {}
  WriteStatus write(std::string_view bytes) override;
  WriteStatus prepare_write() override { return target_->prepare_write(); }
  bool seen_apart() const override { return target_->seen_apart(); }
  bool prepared() const override { return target_->prepared(); }

 private:
  ByteSink* target_;
  bool home_on_clear_;
  Converter converter_{"UTF-8", "CP932", "\xEF\xBF\xBD"};  // U+FFFD
};

// Reads UTF-8 input and hands it on as code page 932 bytes; a sequence that
// does not decode, or has no code page 932 form, becomes '?'.
class Cp932Source : public ByteSource {
 public:
  explicit Cp932Source(ByteSource& raw) : raw_(&raw) {}
  long read(char* data, std::size_t n) override;
  void move_back(std::size_t) override {}  // served as a stream

 private:
  static constexpr std::size_t kRawSize = 512;
  ByteSource* raw_;
  Converter converter_{"CP932", "UTF-8", "?"};
  char raw_bytes_[kRawSize] = {};
  std::size_t raw_size_ = 0;  // an incomplete sequence kept for the next read
  char converted_[kRawSize * 2] = {};
  std::size_t converted_begin_ = 0;
  std::size_t converted_end_ = 0;
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_ENCODING_H_
