// The program shell: start-up, title screen, pause, main menu and stop, and
// the end of the program.
#ifndef DECKPROP_LEGACY_PROGRAM_SHELL_H_
#define DECKPROP_LEGACY_PROGRAM_SHELL_H_

#include <cstdint>

#include "legacy/runtime/session.h"

namespace program {

// Writes the stop text and ends the program with status 0.
[[noreturn]] void stop_program(runtime::Session& session);

// Closes the printer unit (if connected), then the console unit, and exits.
[[noreturn]] void end_program(runtime::Session& session, int status);

// The title, the pause and the main menu; runs the chosen dialogue and ends
// the program, after a failure with its report.
[[noreturn]] void run_program(runtime::Session& session);

}  // namespace program

#endif  // DECKPROP_LEGACY_PROGRAM_SHELL_H_
