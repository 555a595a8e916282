#include "text/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(EscapedTextTest, ControlBytesAndInvalidUtf8) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"utf-8", "utf-8"},
      {"", ""},
      // Terminal controls: ESC, CR, LF, BEL, DEL, a NUL inside the value.
      {"\x1b[2J", "\\x1b[2J"},
      {"a\r\nb\a\x7f", "a\\x0d\\x0ab\\x07\\x7f"},
      {std::string("a\0b", 3), "a\\x00b"},
      // The escape's own introducer is doubled, so the shown text is not
      // ambiguous.
      {"a\\x1b", "a\\\\x1b"},
      // Well-formed UTF-8 is shown as it is.
      {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},  // 日本
      {"\xc3\xa9\xf0\x9f\x98\x80", "\xc3\xa9\xf0\x9f\x98\x80"},
      // C1 controls (U+009B is a CSI to some terminals).
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      // Not UTF-8: code page 932, a stray continuation, a cut sequence, an
      // overlong form, a surrogate, past U+10FFFF.
      {"\x83\x66", "\\x83f"},
      {"\x80", "\\x80"},
      {"\xe6\x97", "\\xe6\\x97"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escaped_text(c.text), c.shown) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace text
