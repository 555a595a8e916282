// What a Japanese input method gives for a number or a code, read as the
// ASCII the program reads.
#ifndef DECKPROP_DECK_IO_TYPED_TEXT_H_
#define DECKPROP_DECK_IO_TYPED_TEXT_H_

#include <string>
#include <string_view>

namespace deck_io {

// The text with the full-width forms of ASCII (U+FF01 to U+FF5E: "１．２",
// "ＤＥＣＫ") as their ASCII, the ideographic blank U+3000 as a blank, the
// minus sign U+2212 and the prolonged sound mark U+30FC (what the "-" key
// gives in kana mode) as '-', the ideographic full stop U+3002 as '.'.
// Anything else stays as it is.  The result is the text itself when it
// holds no byte beyond ASCII, or else made in `buffer`:
//   "１．２　" -> "1.2 "     "ｚｐｋ８０" -> "zpk80"     "1.2" -> "1.2"
std::string_view typed_ascii(std::string_view utf8, std::string& buffer);

// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);

// The text holds nothing but blanks, tabs and ideographic blanks (in
// UTF-8, or in code page 932 when `cp932`), or nothing at all: what a user
// sees as an empty cell.
bool blank_text(std::string_view text, bool cp932 = false);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_TYPED_TEXT_H_
