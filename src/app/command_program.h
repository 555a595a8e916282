// Running the command-line commands' program from the interactive one.
#ifndef DECKPROP_APP_COMMAND_PROGRAM_H_
#define DECKPROP_APP_COMMAND_PROGRAM_H_

#include <string_view>

namespace app {

// The argument names a command: calc, table, draw, serve.
bool is_command(std::string_view argument);

// Runs the command's program with the same arguments, in place of this
// program: deckprop-serve for serve, deckprop-commands for the others,
// from this program's folder (the build tree), or from ../libexec/deckprop
// beside it (an installed program).  argv[1] is the command.  Returns only
// when it cannot be run, with status 2 and a line on standard error.
int run_command_program(char** argv);

}  // namespace app

#endif  // DECKPROP_APP_COMMAND_PROGRAM_H_
