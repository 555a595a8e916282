// Ctrl-C and the other signals that end the program.
#ifndef DECKPROP_DIALOGUE_ENDING_SIGNALS_H_
#define DECKPROP_DIALOGUE_ENDING_SIGNALS_H_

#include <sys/types.h>

#include "dialogue/byte_sink.h"
#include "dialogue/io_failure.h"

namespace dialogue {

// Ends the program after a write refused while the held output was passed
// on; it never returns.
using RefusalEnd = void (*)(const IoFailure& failure);

// SIGINT, SIGTERM, SIGHUP and SIGQUIT still end the program as they would
// by default, but pass on the held output first, so that nothing written is
// lost; a write refused on the way ends the program through `refused`, as
// anywhere else.  A signal the program was started with ignored (nohup, a
// background job) stays ignored.
void pass_on_output_at_ending_signals(HeldOutput& held, RefusalEnd refused);

// While a command run at the pause goes on, an ending signal is passed on
// to the command's process group `group` instead, and ends the program only
// once the command has ended (end_if_signalled), so that no part of the
// command is left running.  0 ends the forwarding.
void forward_ending_signals_to(pid_t group);

// Ends the program by the signal that was forwarded to the command, if one
// was; otherwise returns.
void end_if_signalled();

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_ENDING_SIGNALS_H_
