// A text as a JSON string: the same bytes as the JSON library's own dump
// (no ASCII escapes beyond the needed, an invalid UTF-8 sequence replaced),
// whether the text takes the plain ASCII path or the library's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "deck_io/figure_output.h"

namespace deck_io {
namespace {

std::string library_dump(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false,
                                   nlohmann::json::error_handler_t::replace);
}

TEST(JsonStringTest, AsTheJsonLibraryDumpsIt) {
  const std::string texts[] = {
      "",                                 // empty
      "IXE_cm4",                          // a key
      "SAMPLE DECK 75",                   // a name
      " ~!#$%&'()*+,-./:;<=>?@[]^_`{|}",  // the printable neighbours
      "a\"b",
      "a\\b",
      "\"",
      "\\",  // the two escaped printables
      "tab\there",
      "line\nend",
      "cr\r",
      std::string("nul\0x", 5),
      "\x1F",
      "\x7F",  // the last control, DEL
      "サンプル",
      "DECK\xE3\x83\xBB",  // UTF-8
      "\xC3\x28",
      "ok\xFF",  // invalid UTF-8
      "caf\xC3\xA9",
      "\xF0\x9F\x98\x80",
      "\xE2\x80\xA8",  // two, three and four bytes; U+2028 as it is
      "\xEF\xBF\xBF",
      "\xF4\x8F\xBF\xBF",  // the last of three and four bytes
      "\xC0\x80",
      "\xE0\x80\xAF",  // overlong
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
      "\xE3\x83",  // a surrogate, past U+10FFFF, cut short
      "サ\"ン\\プ\nル",
      "サン\xFFプル",  // UTF-8 with escapes or a stray byte
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(json_string(text), library_dump(text)) << text;
    std::string appended = "[";
    append_json_string(appended, text);
    EXPECT_EQ(appended, "[" + library_dump(text)) << text;
  }
}

TEST(JsonStringTest, RandomAsciiAsTheJsonLibraryDumpsIt) {
  std::mt19937 rng(27);
  for (int i = 0; i < 2000; ++i) {
    std::string text(rng() % 12, ' ');
    for (char& c : text) c = static_cast<char>(rng() % 0x80);
    EXPECT_EQ(json_string(text), library_dump(text));
  }
}

// Texts of bytes drawn from UTF-8's characters of every length, its stray
// bytes and the ASCII escapes: valid and invalid UTF-8, with and without
// what needs an escape.
TEST(JsonStringTest, RandomUtf8AsTheJsonLibraryDumpsIt) {
  const std::string pieces[] = {"a",
                                " ",
                                "\"",
                                "\\",
                                "\x01",
                                "\x7F",
                                "\xC3\xA9",
                                "\xE3\x82\xB5",
                                "\xF0\x9F\x98\x80",
                                "\xED\x9F\xBF",
                                "\x80",
                                "\xC2",
                                "\xE3\x82",
                                "\xFF",
                                "\xF5\x80\x80\x80"};
  std::mt19937 rng(932);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (unsigned n = rng() % 8; n > 0; --n) {
      // Mostly characters, now and then another piece.
      const std::size_t which =
          rng() % 4 == 0 ? rng() % std::size(pieces) : 6 + rng() % 4;
      text += pieces[which];
    }
    EXPECT_EQ(json_string(text), library_dump(text)) << text;
  }
}

}  // namespace
}  // namespace deck_io
