// Code page 932 and UTF-8, converted by iconv (which needs no locale).
#ifndef DECKPROP_TEXT_ENCODING_H_
#define DECKPROP_TEXT_ENCODING_H_

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// One direction of conversion (iconv), stateless between calls: a byte
// sequence that does not convert is replaced, never dropped.
class Converter {
 public:
  // from/to: "CP932" or "UTF-8".  `replacement` stands in for a sequence
  // that does not convert.  Throws std::system_error when the C library
  // cannot convert between the two.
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

// The whole conversion of a text, with converters of the calling thread's
// own: a sequence that does not convert is replaced, by U+FFFD or by '?'.
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

// The code page 932 bytes of a UTF-8 text; false when it is not valid UTF-8
// or holds a character that code page 932 lacks.
bool utf8_text_to_cp932(std::string_view utf8, std::string& cp932);
// The UTF-8 text of code page 932 bytes; false when they are not valid
// (a lead byte without its trail byte, a pair the code page leaves
// unassigned).
bool cp932_text_to_utf8(std::string_view cp932, std::string& utf8);

}  // namespace text

#endif  // DECKPROP_TEXT_ENCODING_H_
