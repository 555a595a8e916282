// Outside text (a setting's value, an argument) as a message may show it.
#ifndef DECKPROP_LEGACY_RUNTIME_ESCAPED_TEXT_H_
#define DECKPROP_LEGACY_RUNTIME_ESCAPED_TEXT_H_

#include <string>
#include <string_view>

namespace runtime {

// The text with every control byte, DEL and byte of invalid UTF-8 written
// as \xNN and every backslash doubled, so that a message quoting it cannot
// move the cursor or clear the terminal; well-formed UTF-8 stays as it is.
//   "\x1b[2J" -> "\\x1b[2J",  "a\\b" -> "a\\\\b",  "\xff" -> "\\xff"
std::string escaped_for_message(std::string_view text);

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_ESCAPED_TEXT_H_
