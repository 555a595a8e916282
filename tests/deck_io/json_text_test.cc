// The JSON text of a string as the figures' JSON writes it: a plain text
// in quotes as it is, any other escaped; byte for byte what nlohmann-json
// writes for it, and read back as the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "text/utf8.h"

namespace deck_io {
namespace {

std::string library_text(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false,
                                   nlohmann::json::error_handler_t::replace);
}

TEST(JsonTextTest, AsTheLibraryWritesIt) {
  const std::string cases[] = {
      "",         "DP-75",
      "a/b",      "quote \" here",
      "back\\",   "tab\there",
      "\x1b[2J",  std::string("a\0b", 3),
      "\x7f",     "サンプル　デッキ",
      "\xC2\x9B", "\xff\xfe",
      "\xE3\x82", "~ } { | `",
  };
  for (const std::string& t : cases) {
    EXPECT_EQ(json_string(t), library_text(t)) << t;
  }
  // Random bytes, mostly printable ASCII.
  std::mt19937 random(24);
  for (int n = 0; n < 2000; ++n) {
    std::string t(random() % 12, ' ');
    for (char& c : t) {
      c = static_cast<char>(random() % 4 == 0 ? random() % 256
                                              : 0x20 + random() % 0x5F);
    }
    ASSERT_EQ(json_string(t), library_text(t)) << t;
    // A text of valid UTF-8 reads back as itself.
    if (text::is_valid_utf8(t)) {
      ASSERT_EQ(nlohmann::json::parse(json_string(t)), t) << t;
    }
  }
}

}  // namespace
}  // namespace deck_io

namespace deck_io {
namespace {

// A table's one-line JSON (its figures' keys made once for every row of a
// family and kind) holds what calc's indented JSON holds, in the same
// order, for decks of each family and kind, a faulting one and a row that
// was not read.
TEST(JsonTextTest, OneLineRowsHoldTheIndentedRows) {
  struct Deck {
    const char* family;
    const char* kind;
    const char* w;  // 3E38 overflows
    const char* grade;
  };
  const Deck decks[] = {{"steel", "DECK", "600", ""},
                        {"steel", "KEYS", "600", ""},
                        {"coated", "DECK", "600", "ZPK80"},
                        {"coated", "KEYS", "600", "ZPK120"},
                        {"steel", "KEYS", "3E38", ""}};
  for (const Deck& d : decks) {
    SCOPED_TRACE(std::string(d.family) + " " + d.kind + " W " + d.w);
    DeckTexts texts;
    texts.set(Input::kFamily, d.family);
    texts.set(Input::kKind, d.kind);
    texts.set(Input::kName, "DP \"75\"");
    texts.set(Input::kT, "1.2");
    texts.set(Input::kW, d.w);
    texts.set(Input::kH, "75");
    texts.set(Input::kB0, "200");
    texts.set(Input::kB1, "118");
    texts.set(Input::kB2, "58");
    texts.set(Input::kF0, "20");
    texts.set(Input::kD, "25");
    if (*d.grade != '\0') texts.set(Input::kGrade, d.grade);
    DeckRequest q;
    ASSERT_TRUE(read_deck(texts, q).empty());
    DeckResult result;
    evaluate(q, result);
    OutputRow row = evaluated_row(q, result);
    row.line = 7;
    std::string one_line;
    std::string indented;
    append_json(one_line, row, /*pretty=*/false);
    append_json(indented, row, /*pretty=*/true);
    ASSERT_EQ(std::count(one_line.begin(), one_line.end(), '\n'), 1);
    EXPECT_EQ(nlohmann::ordered_json::parse(one_line).dump(),
              nlohmann::ordered_json::parse(indented).dump());
    // The row of a deck that was not read: every figure null.
    OutputRow unread;
    unread.line = 9;
    unread.family = d.family;
    unread.name = "x";
    const Problem problem{std::nullopt, "INPUT", "unread", false};
    unread.error = &problem;
    one_line.clear();
    indented.clear();
    append_json(one_line, unread, false);
    append_json(indented, unread, true);
    EXPECT_EQ(nlohmann::ordered_json::parse(one_line).dump(),
              nlohmann::ordered_json::parse(indented).dump());
  }
}

}  // namespace
}  // namespace deck_io
