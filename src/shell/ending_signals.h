// Ctrl-C and the other signals that end the program.
#ifndef DECKPROP_SHELL_ENDING_SIGNALS_H_
#define DECKPROP_SHELL_ENDING_SIGNALS_H_

#include "dialogue/session.h"

namespace shell {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT still end the program as they would
// by default, but pass on the held output first, so that nothing written is
// lost.
void pass_on_output_at_ending_signals(dialogue::Session& session);

}  // namespace shell

#endif  // DECKPROP_SHELL_ENDING_SIGNALS_H_
