// A text as a message shows it.
#ifndef DECKPROP_TEXT_QUOTED_TEXT_H_
#define DECKPROP_TEXT_QUOTED_TEXT_H_

#include <string>
#include <string_view>

namespace text {

// The text in quotes on one line, always valid UTF-8, escaped as
// escaped_text escapes it (a control byte, a byte that is not part of a
// well-formed UTF-8 character as \xnn, a backslash doubled); at most 40
// bytes of the text, "..." after them (never a character cut):
//   "1\n2" -> "'1\x0a2'"    "\x82\x50" -> "'\x82P'"    "１" -> "'１'"
std::string quoted_text(std::string_view text);

}  // namespace text

#endif  // DECKPROP_TEXT_QUOTED_TEXT_H_
