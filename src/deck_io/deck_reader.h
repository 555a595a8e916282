// The deck reader: the named texts that front-ends receive (options, a
// table's fields, query parameters) read into a DeckRequest, as the
// dialogue reads its answers, or refused with every problem found.  One
// reader, so that a text means the same deck, and a refusal is given in
// the same words, in calc, table, draw and serve.
//
//   DeckTexts texts;
//   texts.set(Input::kFamily, "steel");
//   texts.set(Input::kT, "１．２");  ...
//   DeckRequest deck;
//   for (const Problem& p : read_deck(texts, deck)) show(p);
#ifndef DECKPROP_DECK_IO_DECK_READER_H_
#define DECKPROP_DECK_IO_DECK_READER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_io/deck_inputs.h"
#include "deck_io/deck_request.h"
#include "deck_io/problem.h"

namespace deck_io {

enum class TextEncoding { kUtf8, kCp932 };

// The texts of one deck as a front-end received them, by input; an input
// not set was not given.  The texts are referred to, not copied.
class DeckTexts {
 public:
  explicit DeckTexts(TextEncoding encoding = TextEncoding::kUtf8)
      : encoding_(encoding) {}

  void set(Input input, std::string_view text) {
    texts_[index(input)] = text;
    given_[index(input)] = true;
  }
  void set(Input input, const char* text) {
    set(input, std::string_view(text));
  }
  // The text must outlive the reading: a temporary string would not.
  void set(Input input, std::string&& text) = delete;
  std::optional<std::string_view> get(Input input) const {
    if (!given_[index(input)]) return std::nullopt;
    return texts_[index(input)];
  }
  // The encoding of every text: UTF-8, or code page 932 (a Shift-JIS
  // console, a table saved by a Japanese spreadsheet program).
  TextEncoding encoding() const { return encoding_; }

 private:
  static std::size_t index(Input input) {
    return static_cast<std::size_t>(input);
  }
  std::array<std::string_view, kInputCount> texts_{};
  std::array<bool, kInputCount> given_{};
  TextEncoding encoding_;
};

struct ReadRules {
  // The thickness is not read from the texts: a sweep gives it.
  bool thickness_apart = false;
};

// Reads the deck into `deck`, checking the profile's rules
// (core/profile_rules.h) once every dimension is read.  Returns nothing
// when the deck was read, else every problem found, in the order of the
// inputs (then the rules).  What it takes:
//  - family "steel" or "coated", required;
//  - kind DECK (the default, also for a blank text) or KEYS;
//  - name at most 20 bytes of code page 932, no control byte;
//  - grade, required for the coated deck and refused for the steel deck,
//    one of the grade table's (ZPK00 to ZPK200);
//  - each dimension as the dialogue's F10.0 field reads the same text
//    typed (read_dimension), required;
// family, kind and grade in any case, and every text but the name as a
// Japanese input method gives it (typed_text.h: "１．２", "ｄｅｃｋ").
std::vector<Problem> read_deck(const DeckTexts& texts, DeckRequest& deck,
                               ReadRules rules = {});

// The rules of the profile alone (core/profile_rules.h) that it breaks, as
// problems of the dimensions they are shown by (without the thickness's
// when it is not known yet); read_deck checks them, and a sweep checks
// them again with each thickness.
std::vector<Problem> rule_problems(const core::DeckProfile& profile,
                                   bool thickness_known = true);

// The dialogue's dimension field: at most 10 bytes (F10.0), blanks, tabs
// and leading zeros skipped, ended early by a comma.
inline constexpr std::size_t kDimensionWidth = 10;

// Reads a dimension (UTF-8) as the dialogue's F10.0 field reads the same
// text typed, bit for bit the same float, after typed_ascii.  Unlike the
// dialogue, which drops the rest of the line, text beyond the field (after
// 10 bytes or a comma) is a problem, and so is a text of blanks only:
//   "1.2" -> 1.2f    "12D-1" -> 1.2f    "  600" -> 600    "１．２" -> 1.2f
//   "1..2" -> F6102   "" -> problem   "1,5" -> problem   "12345678901" ->
//   problem
// The problem's field is not set.
std::optional<Problem> read_dimension(std::string_view text, float& value);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_DECK_READER_H_
