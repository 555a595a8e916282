// The commands of the command line: deckprop calc and deckprop table.
#ifndef DECKPROP_COMMANDS_COMMANDS_H_
#define DECKPROP_COMMANDS_COMMANDS_H_

#include <string_view>

namespace commands {

// The argument names a command ("calc", "table", "check").
bool is_command(std::string_view argument);

// Runs the command that argv[1] names and returns the exit status: 0 done,
// 1 a deck failed (its error shown), 2 a usage error (one line on standard
// error).
int run_command(int argc, const char* const* argv);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_COMMANDS_H_
