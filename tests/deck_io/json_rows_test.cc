// A table's JSON Lines rows, made from the figures' JSON written once for
// each family and kind, against calc's indented JSON of the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"

namespace deck_io {
namespace {

// A table's one-line JSON (its figures' keys made once for every row of a
// family and kind) holds what calc's indented JSON holds, in the same
// order, for decks of each family and kind, a faulting one and a row that
// was not read.
TEST(JsonRowsTest, OneLineRowsHoldTheIndentedRows) {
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
