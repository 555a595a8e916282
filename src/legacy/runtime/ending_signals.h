// Ctrl-C and the other signals that end the program.
#ifndef DECKPROP_LEGACY_RUNTIME_ENDING_SIGNALS_H_
#define DECKPROP_LEGACY_RUNTIME_ENDING_SIGNALS_H_

#include <sys/types.h>

#include "legacy/runtime/output_unit.h"

namespace runtime {

// Ends the program, from a signal handler, after a write refused while the
// held output was passed on: it must do only what a handler may (write(2),
// _exit) and never return.
using RefusalEnd = void (*)(const WriteRefusal& refusal);

// SIGINT, SIGTERM, SIGHUP and SIGQUIT still end the program as they would
// by default, but pass on the group's held output first, so that nothing
// written is lost; a write refused on the way ends the program through
// `refused` instead.  A signal the program was started with ignored (nohup,
// a background job) stays ignored.
void pass_on_output_at_ending_signals(OutputGroup& held, RefusalEnd refused);

// While a command run at the pause goes on, SIGTERM and SIGHUP are passed
// on to the command's process group `group` instead (SIGINT and SIGQUIT,
// ignored by the program meanwhile, reach it from the terminal), and ends the
// program only once the command has ended (end_if_signalled), so that no part
// of the command is left running.  0 ends the forwarding.
void forward_ending_signals_to(pid_t group);

// Ends the program by the signal that was forwarded to the command, if one
// was; otherwise returns.
void end_if_signalled();

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_ENDING_SIGNALS_H_
