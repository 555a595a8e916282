// A table's JSON Lines rows, made from the row's JSON written once for
// each family and kind, against calc's indented JSON of the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/figure_table.h"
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

// The indented JSON without the blanks and line ends between its tokens:
// what the one-line JSON of the same row is, byte for byte.
std::string without_layout(std::string_view json) {
  std::string out;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (!in_string && (c == ' ' || c == '\n')) continue;
    out += c;
    if (in_string && c == '\\' && i + 1 < json.size()) {
      out += json[++i];  // an escaped byte, a quote too
    } else if (c == '"') {
      in_string = !in_string;
    }
  }
  return out;
}

DeckTexts deck_texts(const char* family, const char* kind, const char* name,
                     const char* w, const char* grade) {
  DeckTexts texts;
  texts.set(Input::kFamily, family);
  texts.set(Input::kKind, kind);
  texts.set(Input::kName, name);
  texts.set(Input::kT, "1.2");
  texts.set(Input::kW, w);
  texts.set(Input::kH, "75");
  texts.set(Input::kB0, "200");
  texts.set(Input::kB1, "118");
  texts.set(Input::kB2, "58");
  texts.set(Input::kF0, "20");
  texts.set(Input::kD, "25");
  if (*grade != '\0') texts.set(Input::kGrade, grade);
  return texts;
}

// Every way a table's row differs from the next (family, kind, a line or
// none, evaluated, faulted, refused after it was read or before, texts
// that need escapes or are not UTF-8) gives, on one line, the bytes of
// the indented row without its layout.
TEST(JsonRowsTest, OneLineRowsAreTheIndentedRowsWithoutLayout) {
  enum class Made { kEvaluated, kRefusedRead, kUnread };
  struct Case {
    const char* family;
    const char* kind;
    const char* name;
    const char* w;  // 3E38 overflows
    const char* grade;
    std::size_t line;
    Made made;
  };
  const Case cases[] = {
      {"steel", "DECK", "DP-75", "600", "", 2, Made::kEvaluated},
      {"steel", "KEYS", "サンプル 7", "600", "", 3, Made::kEvaluated},
      {"coated", "DECK", "a \"q\" \\ b", "600", "ZPK80", 4, Made::kEvaluated},
      {"coated", "KEYS", "back\\slash", "600", "ZPK120", 0, Made::kEvaluated},
      {"steel", "DECK", "DP", "600", "", 0, Made::kEvaluated},
      {"steel", "KEYS", "over", "3E38", "", 5, Made::kEvaluated},
      {"coated", "DECK", "over", "3E38", "ZPK80", 6, Made::kEvaluated},
      {"coated", "KEYS", "\xEF\xBC\xA4\xEF\xBC\xB0 75", "600", "ZPK80", 7,
       Made::kRefusedRead},
      {"steel", "DECK", "x", "600", "", 8, Made::kRefusedRead},
      {"steel", "DECK", "caf\xC3\xA9 \xFF\xFE", "600", "", 9, Made::kUnread},
      {"coated", "KEYS", "tab\there\x7F", "600", "ZPK80", 0, Made::kUnread},
      {"other", "X", "\xE2\x80\xA8", "600", "", 10, Made::kUnread},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + c.kind + " " + c.name +
                 " line " + std::to_string(c.line));
    DeckRequest q;
    DeckResult result;
    const Problem problem{std::nullopt, "INPUT",
                          "t.csv:3: column H: \"0\" \xE2\x80\x94 too low",
                          false};
    OutputRow row;
    if (c.made == Made::kUnread) {
      row.family = c.family;
      row.name = c.name;
      row.kind = c.kind;
      row.grade = c.grade;
      row.error = &problem;
    } else {
      const auto problems =
          read_deck(deck_texts(c.family, c.kind, c.name, c.w, c.grade), q);
      ASSERT_TRUE(problems.empty()) << problems.front().message;
      evaluate(q, result);
      row = evaluated_row(q, result);
      if (c.made == Made::kRefusedRead) {
        row.result = nullptr;
        row.error = &problem;
      }
    }
    row.line = c.line;
    std::string one_line = "[";  // appended after what the row follows
    std::string indented;
    append_json(one_line, row, /*pretty=*/false);
    append_json(indented, row, /*pretty=*/true);
    EXPECT_EQ(one_line, "[" + without_layout(indented) + "\n");
    EXPECT_EQ(std::count(one_line.begin(), one_line.end(), '\n'), 1);
    // Each is one JSON value, holding the line when the row has one.
    const auto parsed =
        nlohmann::json::parse(one_line.substr(1), nullptr, true, false);
    EXPECT_EQ(parsed.contains("line"), c.line != 0);
    EXPECT_EQ(parsed["error"].is_null(), row.error == nullptr);
  }
}

// The JSON writes each group of a family's figure table as one object,
// from the entries that stand together there: no group's figures may be
// apart in the table.
TEST(JsonRowsTest, EachGroupsFiguresStandTogether) {
  const auto check = [](auto table) {
    std::set<core::FigureGroup> begun;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (i > 0 && table[i].group == table[i - 1].group) continue;
      EXPECT_TRUE(begun.insert(table[i].group).second)
          << table[i].key << " stands apart from its group";
    }
  };
  check(core::steel_figure_table());
  check(core::coated_figure_table());
}

}  // namespace
}  // namespace deck_io
