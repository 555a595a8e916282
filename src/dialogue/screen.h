// The screen operations that the shell and the deck dialogues share: the
// screen clear and the pause.
#ifndef DECKPROP_DIALOGUE_SCREEN_H_
#define DECKPROP_DIALOGUE_SCREEN_H_

#include "dialogue/session.h"

namespace dialogue {

// The list write of ESC and "[2J" on the console unit.
void clear_screen(Session& session);

// Shows the pause text and reads a line; a non-blank line is run by
// /bin/sh -c and waited for, its status ignored.
void pause_program(Session& session);

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_SCREEN_H_
