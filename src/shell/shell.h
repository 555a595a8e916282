// The program shell: start-up, title screen, pause, main menu and stop, and
// the end of the program.
#ifndef DECKPROP_SHELL_SHELL_H_
#define DECKPROP_SHELL_SHELL_H_

#include <cstdint>

#include "dialogue/session.h"

namespace shell {

// Writes the stop text and ends the program with status 0.
[[noreturn]] void stop_program(dialogue::Session& session);

// Closes the printer unit (if connected), then the console unit, and exits.
[[noreturn]] void end_program(dialogue::Session& session, int status);

// The title, the pause and the main menu; runs the chosen dialogue and ends
// the program, after a failure with its report.
[[noreturn]] void run_program(dialogue::Session& session);

}  // namespace shell

#endif  // DECKPROP_SHELL_SHELL_H_
