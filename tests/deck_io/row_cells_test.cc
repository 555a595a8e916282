// A row as typed cells: the same values as its CSV row, and the same cells
// after the encoding a table's threads hand to the workbook's writer.
#include "deck_io/row_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_io/deck_inputs.h"
#include "deck_io/deck_reader.h"
#include "deck_io/figure_output.h"
#include "text/shortest_float.h"

namespace deck_io {
namespace {

// A deck of the family and kind read from texts (grade: coated only).
DeckRequest read(std::string_view t, std::string_view name,
                 std::string_view family = "steel",
                 std::string_view kind = "DECK", std::string_view grade = "") {
  DeckTexts texts(TextEncoding::kUtf8);
  const std::pair<Input, std::string_view> kTexts[] = {
      {Input::kFamily, family}, {Input::kName, name}, {Input::kKind, kind},
      {Input::kT, t},           {Input::kW, "600"},   {Input::kH, "75"},
      {Input::kB0, "200"},      {Input::kB1, "118"},  {Input::kB2, "58"},
      {Input::kF0, "20"},       {Input::kD, "25"}};
  for (const auto& [in, text] : kTexts) texts.set(in, text);
  if (!grade.empty()) texts.set(Input::kGrade, grade);
  DeckRequest q;
  EXPECT_TRUE(read_deck(texts, q).empty());
  return q;
}

// The CSV row's fields, unquoted (the texts here need no guard).
std::vector<std::string> csv_fields(const CsvColumns& columns,
                                    const OutputRow& row) {
  std::string line;
  columns.append_row(line, row);
  std::vector<std::string> fields(1);
  bool quoted = false;
  const std::string body = line.substr(0, line.size() - 2);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"' && quoted && i + 1 < body.size() && body[i + 1] == '"') {
      fields.back() += '"';  // a quote doubled inside a quoted field
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string shown(const Cell& c) {
  switch (c.kind) {
    case Cell::Kind::kEmpty:
      return "";
    case Cell::Kind::kNumber: {
      std::string s;
      text::append_shortest(s, c.number);
      return s;
    }
    case Cell::Kind::kInteger:
      return std::to_string(c.integer);
    case Cell::Kind::kText:
      return std::string(c.text);
  }
  return "?";
}

TEST(RowCells, SameAsTheCsvRowThroughTheEncoding) {
  const DeckRequest ok = read("1.2", "DP, \"75\"");
  DeckResult computed;
  evaluate(ok, computed);
  const DeckRequest wide = read("1.2", "WIDE");
  DeckRequest faulting = wide;
  faulting.profile.W = 3e38f;  // overflows the per-sheet figures
  DeckResult faulted;
  evaluate(faulting, faulted);
  ASSERT_FALSE(faulted.ok());
  const Problem refused{Input::kT, "F6103", "'1..2' is not a number", false};

  std::vector<OutputRow> rows;
  rows.push_back(evaluated_row(ok, computed));
  rows.back().line = 2;
  rows.push_back(evaluated_row(faulting, faulted));
  rows.back().line = 3;
  rows.back().error = &refused;
  OutputRow unread;  // a row whose fields were not read: texts only
  unread.line = 4;
  unread.family = "steel";
  unread.name = "名前";
  unread.error = &refused;
  rows.push_back(unread);

  for (const CsvColumns& columns :
       {CsvColumns::for_table(), CsvColumns::for_family(Family::kSteel)}) {
    std::string encoded;
    for (const OutputRow& r : rows) append_cells(encoded, columns, r);
    std::string_view rest = encoded;
    std::vector<Cell> cells;
    for (const OutputRow& r : rows) {
      std::vector<std::string> fields = csv_fields(columns, r);
      ASSERT_TRUE(read_cells(rest, cells));
      ASSERT_EQ(cells.size(), fields.size());
      for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(shown(cells[i]), fields[i])
            << "line " << r.line << ", column " << columns.columns()[i].key;
      }
    }
    EXPECT_TRUE(rest.empty());
  }
}

// The CSV row of every family, kind and state a row can be in (evaluated,
// faulted, breaking a rule, read but not evaluated, not read) has the cells the
// typed cells have, column by column, in calc's columns of its family and in a
// table's: a KEYS sheet's own figures, a coated deck's grade and
// equivalent section, the other family's figures empty.
TEST(RowCells, EveryKindOfRowHasItsCellsInTheCsvRow) {
  struct Deck {
    const char* family;
    const char* kind;
    const char* grade;
    Family columns;
  };
  const Deck decks[] = {{"steel", "DECK", "", Family::kSteel},
                        {"steel", "KEYS", "", Family::kSteel},
                        {"coated", "DECK", "ZPK80", Family::kCoated},
                        {"coated", "KEYS", "ZPK120", Family::kCoated}};
  const Problem refused{Input::kT, "F6103", "'1..2' is not a number", false};
  for (const Deck& d : decks) {
    SCOPED_TRACE(std::string(d.family) + " " + d.kind);
    const DeckRequest q = read("1.2", "DP-75", d.family, d.kind, d.grade);
    DeckResult computed;
    evaluate(q, computed);
    ASSERT_TRUE(computed.ok());
    DeckRequest faulting = q;
    faulting.profile.W = 3e38f;  // overflow the sections' figures
    faulting.profile.H = 3e38f;
    DeckResult faulted;
    evaluate(faulting, faulted);
    ASSERT_FALSE(faulted.ok());

    std::vector<OutputRow> rows;
    rows.push_back(evaluated_row(q, computed));
    rows.push_back(evaluated_row(faulting, faulted));
    rows.back().error = &refused;
    // Evaluated to the end, but its section breaks a rule.
    DeckResult breaching = computed;
    breaching.breach = core::RuleBreach{};
    rows.push_back(evaluated_row(q, breaching));
    rows.back().error = &refused;
    rows.push_back(evaluated_row(q, computed));  // read, then refused
    rows.back().result = nullptr;
    rows.back().error = &refused;
    OutputRow unread;
    unread.family = d.family;
    unread.name = "x";
    unread.error = &refused;
    rows.push_back(unread);

    for (const CsvColumns& columns :
         {CsvColumns::for_table(), CsvColumns::for_family(d.columns)}) {
      std::vector<Cell> cells;
      std::size_t filled = 0;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].line = i + 2;
        row_cells(columns, rows[i], cells);
        const std::vector<std::string> fields = csv_fields(columns, rows[i]);
        ASSERT_EQ(cells.size(), fields.size()) << "line " << rows[i].line;
        for (std::size_t j = 0; j < cells.size(); ++j) {
          EXPECT_EQ(shown(cells[j]), fields[j])
              << "line " << rows[i].line << ", column "
              << columns.columns()[j].key;
          if (i == 0 && !fields[j].empty()) ++filled;
        }
      }
      // The evaluated row shows figures beyond its dimensions (the cells
      // are not all empty alike).
      EXPECT_GT(filled, 40U);
    }
  }
}

TEST(RowCells, APartRowIsNotRead) {
  const DeckRequest q = read("1.2", "DP-75");
  DeckResult result;
  evaluate(q, result);
  std::string encoded;
  append_cells(encoded, CsvColumns::for_table(), evaluated_row(q, result));
  std::vector<Cell> cells;
  for (std::size_t n = 0; n < encoded.size(); ++n) {
    std::string_view part(encoded.data(), n);
    ASSERT_FALSE(read_cells(part, cells)) << n << " bytes";
    EXPECT_EQ(part.size(), n);
  }
}

}  // namespace
}  // namespace deck_io
