// The one table of the program's Japanese words (text/labels*.h), compiled
// here as UTF-8 and in label_words_cp932.cc as code page 932: every word is
// the same text in both, so what the dialogue prints is what the other
// front-ends show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "byte_strings.h"
#include "core/figure_table.h"
#include "text/encoding.h"
#include "text/label_words.h"

namespace text_test {
namespace {

constexpr Word kUtf8Words[] = DECKPROP_TEST_WORDS;

// The legacy program's bytes of a word are its UTF-8 text converted, and
// convert back to that text: the console (which converts the dialogue's
// output under a UTF-8 setting) shows the word the UTF-8 front-ends write.
// A look-alike that code page 932 has no code for of its own converts to
// the code of another character and back to that character, and fails.
bool corresponds(std::string_view utf8, std::string_view cp932) {
  return text::utf8_to_cp932(utf8) == cp932 &&
         text::cp932_to_utf8(cp932) == utf8;
}

TEST(LabelsTest, EveryWordIsOneTextInBothEncodings) {
  const std::span<const Word> cp932 = cp932_words();
  ASSERT_EQ(cp932.size(), std::size(kUtf8Words));
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const Word& u = kUtf8Words[i];
    const Word& c = cp932[i];
    ASSERT_EQ(u.name, c.name);
    EXPECT_TRUE(corresponds(u.bytes, c.bytes))
        << u.name << ": UTF-8 " << printable(u.bytes) << ", code page 932 "
        << printable(c.bytes) << ", which reads back as "
        << printable(text::cp932_to_utf8(c.bytes));
    // Compiled as code page 932 a word is other bytes than as UTF-8, unless
    // it is ASCII; every word holds Japanese.
    EXPECT_NE(u.bytes, c.bytes) << u.name;
  }
}

// The check itself, on texts whose code page 932 bytes are known (the
// legacy report's dash and long sound marks), and on look-alikes that
// convert to the same bytes but do not read back.
TEST(LabelsTest, CorrespondenceRejectsLookAlikes) {
  struct Case {
    std::string_view utf8, cp932;
    bool corresponds;
  };
  const Case cases[] = {
      {"スチ―ル", "\x83\x58\x83\x60\x81\x5c\x83\x8b", true},   // U+2015
      {"プレ－ト", "\x83\x76\x83\x8c\x81\x7c\x83\x67", true},  // U+FF0D
      {"ソネリカー", "\x83\x5c\x83\x6c\x83\x8a\x83\x4a\x81\x5b", true},
      {"プレ−ト", "\x83\x76\x83\x8c\x81\x7c\x83\x67", false},  // U+2212
      {"〜", "\x81\x60", false},  // U+301C, where code page 932 has U+FF5E
      {"板厚", "\x94\xc2\x8c\xfa", true},
      {"板厚", "\x94\xc2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(corresponds(c.utf8, c.cp932), c.corresponds) << c.utf8;
  }
}

// The headers' words, each `#define NAME "..."` or `#define NAME OTHER...`
// that takes no arguments (not the include guards, nor the lists).
std::set<std::string> defined_words() {
  std::set<std::string> names;
  const std::filesystem::path dir =
      std::filesystem::path(DECKPROP_SOURCE_DIR) / "src" / "text";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with("labels") || !file.ends_with(".h")) continue;
    std::ifstream in(entry.path());
    std::string line;
    // "#define NAME" then blanks then a value: a word, or a list whose
    // name is followed by "(X)".
    constexpr std::string_view kDefine = "#define DECKPROP_";
    while (std::getline(in, line)) {
      if (!line.starts_with(kDefine)) continue;
      const std::size_t end = line.find_first_not_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", kDefine.size());
      if (end == std::string::npos || line[end] != ' ') continue;
      if (line.find_first_not_of(' ', end) == std::string::npos) continue;
      names.insert(line.substr(8, end - 8));
    }
  }
  return names;
}

TEST(LabelsTest, EveryWordOfTheHeadersIsInTheirLists) {
  std::set<std::string> listed;
  for (const Word& w : kUtf8Words) {
    EXPECT_TRUE(listed.insert(std::string(w.name)).second)
        << w.name << " is listed twice";
  }
  const std::set<std::string> defined = defined_words();
  EXPECT_GT(defined.size(), 40U);  // the headers were found and read
  std::string unlisted;
  for (const std::string& name : defined) {
    if (!listed.contains(name)) unlisted += " " + name;
  }
  EXPECT_EQ(unlisted, "") << "not in their header's list of words";
}

// The inputs' lists: the same symbols in the dialogue's order of asking,
// each question beginning with its input's label; past the name, the kind
// and the grade, they are the report's dimensions.  The worded labels are
// of figures the report has.
TEST(LabelsTest, ListsNameTheDecksInputsAndFigures) {
  struct Entry {
    std::string_view symbol, text;
  };
#define DECKPROP_TEST_ENTRY(symbol, text) Entry{symbol, text},
  const Entry labels[] = {DECKPROP_INPUT_LABELS(DECKPROP_TEST_ENTRY)};
  const Entry questions[] = {DECKPROP_INPUT_QUESTIONS(DECKPROP_TEST_ENTRY)};
  const Entry worded[] = {DECKPROP_WORDED_FIGURE_LABELS(DECKPROP_TEST_ENTRY)};
#undef DECKPROP_TEST_ENTRY
  ASSERT_EQ(std::size(labels), std::size(questions));
  std::vector<std::string_view> symbols;
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    EXPECT_EQ(labels[i].symbol, questions[i].symbol);
    EXPECT_TRUE(questions[i].text.starts_with(labels[i].text))
        << questions[i].symbol;
    EXPECT_GT(questions[i].text.size(), labels[i].text.size());
    symbols.push_back(labels[i].symbol);
  }
  std::vector<std::string_view> dimensions = {"name", "kind", "grade"};
  for (const auto& g : core::steel_figure_table()) {
    if (g.group == core::FigureGroup::kDimensions) dimensions.push_back(g.name);
  }
  EXPECT_EQ(symbols, dimensions);

  const auto has = [](const auto& table, std::string_view name) {
    return std::ranges::any_of(table,
                               [&](const auto& g) { return g.name == name; });
  };
  for (const Entry& w : worded) {
    EXPECT_TRUE(has(core::steel_figure_table(), w.symbol) ||
                has(core::coated_figure_table(), w.symbol))
        << w.symbol;
  }
}

}  // namespace
}  // namespace text_test
