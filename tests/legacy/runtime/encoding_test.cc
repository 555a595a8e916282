#include "legacy/runtime/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "legacy/runtime/script_source.h"

namespace runtime {
namespace {

using text::cp932_to_utf8;
using text::utf8_to_cp932;

// The characters of the program's texts, both ways: code page 932 bytes
// (written here as the program's literals are, from UTF-8 source compiled to
// code page 932) against their UTF-8 spelling.
TEST(EncodingTest, TextsConvertBothWays) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"\x81\x5c", "\xE2\x80\x95"},  // ― U+2015
      {"\x81\x7c", "\xEF\xBC\x8D"},  // － U+FF0D
      {"\x81\x5b", "\xE3\x83\xBC"},  // ー U+30FC
      {"\xa5", "\xEF\xBD\xA5"},      // ･ U+FF65
      {"\x81\x40", "\xE3\x80\x80"},  // 　 U+3000
      {"\x83\x5c", "\xE3\x82\xBD"},  // ソ, whose second byte is '\'
      {"\x95\x5c", "\xE8\xA1\xA8"},  // 表
      {"ABC 12.5\r\n", "ABC 12.5\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp932_to_utf8(c.cp932), c.utf8);
    EXPECT_EQ(utf8_to_cp932(c.utf8), c.cp932);
  }
  // The compiler's literals are the same bytes.
  EXPECT_EQ(std::string("―－ー･　ソ表"),
            "\x81\x5c\x81\x7c\x81\x5b\xa5\x81\x40\x83\x5c\x95\x5c");
}

TEST(EncodingTest, BytesThatDoNotConvertAreReplacedVisibly) {
  // A lone lead byte at the edge of the name field, and bytes with no
  // character, become U+FFFD on the way out.
  EXPECT_EQ(cp932_to_utf8("AB\x83"), "AB\xEF\xBF\xBD");
  EXPECT_EQ(cp932_to_utf8("\x83\r\n"), "\xEF\xBF\xBD\r\n");
  EXPECT_EQ(cp932_to_utf8("\x80x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(cp932_to_utf8("\x85\x40."), "\xEF\xBF\xBD.");  // unassigned code
  // Undecodable UTF-8 and characters without a code page 932 form become
  // '?' on the way in.
  EXPECT_EQ(utf8_to_cp932("a\xFFz"), "a?z");
  EXPECT_EQ(utf8_to_cp932("\xE3\x82"), "??");           // cut short
  EXPECT_EQ(utf8_to_cp932("\xF0\x9F\x98\x80."), "?.");  // an emoji
}

TEST(EncodingTest, ConsoleClearAlsoHomesTheCursor) {
  StringSink screen;
  Utf8Sink console(screen, /*home_on_clear=*/true);
  console.write("\x1b[2J");
  console.write("\r\n");
  console.write("\x83\x5c");
  console.write(" \x1b[2J");  // a clear written as text on a continued line
  EXPECT_EQ(screen.bytes(), "\x1b[H\x1b[2J\r\n\xE3\x82\xBD \x1b[H\x1b[2J");
  StringSink paper;
  Utf8Sink printer(paper, /*home_on_clear=*/false);
  printer.write("\x1b[2J");
  EXPECT_EQ(paper.bytes(), "\x1b[2J");
}

TEST(EncodingTest, KeyboardLinesArriveAsCodePage932) {
  // A character split between two reads is put together.
  ScriptSource utf8 =
      ScriptSource::pieces({"\xE3\x82\xBD\xE3\x82", "\xBD\n", "x\n"});
  Cp932Source source(utf8);
  char line[16];
  std::string got;
  for (long n; (n = source.read(line, sizeof line)) > 0;)
    got.append(line, static_cast<std::size_t>(n));
  EXPECT_EQ(got, "\x83\x5c\x83\x5c\nx\n");
}

TEST(EncodingTest, Settings) {
  EXPECT_EQ(parse_encoding("sjis"), Encoding::kSjis);
  EXPECT_EQ(parse_encoding("utf-8"), Encoding::kUtf8);
  EXPECT_EQ(parse_encoding("UTF8"), std::nullopt);
  EXPECT_EQ(parse_encoding(""), std::nullopt);
}

}  // namespace
}  // namespace runtime
