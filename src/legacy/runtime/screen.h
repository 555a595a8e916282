// The screen operations that the shell and the deck dialogues share: the
// screen clear and the pause.
#ifndef DECKPROP_LEGACY_RUNTIME_SCREEN_H_
#define DECKPROP_LEGACY_RUNTIME_SCREEN_H_

#include "legacy/runtime/session.h"

namespace runtime {

// The list write of ESC and "[2J" on the console unit.
void clear_screen(Session& session);

// Shows the pause text and reads a line; a non-blank line is run by
// /bin/sh -c and waited for, its status ignored.
void pause_program(Session& session);

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_SCREEN_H_
