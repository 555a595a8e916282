// Code page 932 and UTF-8: the program's bytes are code page 932 text; on a
// UTF-8 terminal or print filter they are converted on their way out, and
// the keyboard's UTF-8 lines on their way in.  Widths, fields and rules keep
// counting code page 932 bytes either way.
#ifndef DECKPROP_DIALOGUE_ENCODING_H_
#define DECKPROP_DIALOGUE_ENCODING_H_

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/byte_sink.h"
#include "dialogue/input_buffer.h"

namespace dialogue {

enum class Encoding { kSjis, kUtf8 };

// "sjis" or "utf-8"; nothing for any other value.
std::optional<Encoding> parse_encoding(std::string_view value);

// One direction of conversion (iconv), stateless between calls: a byte
// sequence that does not convert is replaced, never dropped.
class Converter {
 public:
  // from/to: "CP932" or "UTF-8".  `replacement` stands in for a sequence
  // that does not convert.
  Converter(const char* to, const char* from, std::string_view replacement);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of `in` as fits in `out` (which holds at least
  // kMinOutput bytes) and returns the bytes written; `in` is advanced.  An
  // incomplete sequence at the end of `in` is left there when `more_follows`
  // is set, and replaced otherwise.
  std::size_t convert(std::string_view& in, char* out, std::size_t out_size,
                      bool more_follows = false);

  static constexpr std::size_t kMinOutput = 8;

 private:
  iconv_t cd_;
  std::string_view replacement_;
  bool from_utf8_;
};

// For tests: the whole conversion of a string.
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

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

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_ENCODING_H_
