// Outside text (a setting's value, an argument, a file name, a table's
// cell) as a message or an error row may show it: the one escaper.
#ifndef DECKPROP_TEXT_ESCAPED_TEXT_H_
#define DECKPROP_TEXT_ESCAPED_TEXT_H_

#include <string>
#include <string_view>

namespace text {

// The text with every control byte, DEL and byte of invalid UTF-8 written
// as \xNN and every backslash doubled, so that a message quoting it cannot
// move the cursor or clear the terminal; well-formed UTF-8 stays as it is.
//   "\x1b[2J" -> "\\x1b[2J",  "a\\b" -> "a\\\\b",  "\xff" -> "\\xff"
std::string escaped_text(std::string_view text);

}  // namespace text

#endif  // DECKPROP_TEXT_ESCAPED_TEXT_H_
