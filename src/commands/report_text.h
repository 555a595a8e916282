// The dialogue's screen report of a deck as lines of text.
#ifndef DECKPROP_COMMANDS_REPORT_TEXT_H_
#define DECKPROP_COMMANDS_REPORT_TEXT_H_

#include <string>
#include <string_view>

#include "deck_io/deck_request.h"

namespace commands {

using deck_io::DeckRequest;
using deck_io::DeckResult;

// The records that the dialogue's screen report writes for the deck (its
// report writer into memory, the console's line open after the screen
// clear as in the dialogue), code page 932 bytes, each record a line ended
// by LF and each page eject a line of one form feed (none before the first
// record).  A faulted deck's report stops where the dialogue's does.
std::string report_lines(const DeckRequest& request, const DeckResult& result);

// The records of report bytes (CR LF before each record, CR LF FF BS SP CR
// before a page) as lines; the console's open line that the first advance
// ends is not one of them:
//   "\r\n\f\b \rA\r\n\r\nB" -> "A\n\nB\n"
//   "\r\nA\r\n\f\b \rB"     -> "A\n\f\nB\n"
std::string records_as_lines(std::string_view report_bytes);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_REPORT_TEXT_H_
