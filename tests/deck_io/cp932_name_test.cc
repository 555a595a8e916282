// Names in code page 932 (a Shift-JIS console, a table saved by a Japanese
// spreadsheet program): every code of code page 932 is a name's text, kept
// as typed, as the dialogue keeps it.  Code page 932 has codes that stand
// for the same character as another code (the NEC and IBM extensions);
// they are valid text all the same.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"

namespace deck_io {
namespace {

std::vector<Problem> read_with_name(std::string_view name, DeckRequest& deck) {
  DeckTexts texts(TextEncoding::kCp932);
  texts.set(Input::kFamily, "steel");
  texts.set(Input::kName, name);
  texts.set(Input::kT, "1.2");
  texts.set(Input::kW, "600");
  texts.set(Input::kH, "75");
  texts.set(Input::kB0, "200");
  texts.set(Input::kB1, "118");
  texts.set(Input::kB2, "58");
  texts.set(Input::kF0, "20");
  texts.set(Input::kD, "25");
  return read_deck(texts, deck);
}

TEST(Cp932NameTest, EveryCodeOfCodePage932IsAName) {
  struct Case {
    std::string_view cp932;
    std::string_view utf8;  // the character of Microsoft's table
  };
  const Case cases[] = {
      {"\x87\x54", "Ⅰ"},   // NEC special characters: U+2160
      {"\x81\xE0", "≒"},   // JIS X 0208: U+2252
      {"\x87\x90", "≒"},   // NEC special characters: U+2252 again
      {"\xFA\x4A", "Ⅰ"},   // IBM extensions: U+2160 again
      {"\xFA\x5C", "纊"},  // IBM extensions: U+7E8A
      {"\xED\x40", "纊"},  // NEC-selected IBM extensions: U+7E8A again
      {"\xEE\xF9", "￢"},  // NEC-selected IBM extensions: U+FFE2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.utf8));
    DeckRequest deck;
    const std::vector<Problem> problems = read_with_name(c.cp932, deck);
    if (!problems.empty()) {
      ADD_FAILURE() << "refused: " << problems.front().message;
      continue;
    }
    EXPECT_EQ(core::as_text(deck.profile.name).substr(0, c.cp932.size()),
              c.cp932);
    EXPECT_EQ(deck.shown_name, c.utf8);
  }
}

}  // namespace
}  // namespace deck_io
