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

}  // namespace
}  // namespace deck_io
