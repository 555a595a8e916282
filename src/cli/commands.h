// The commands of the command line: deckprop calc and deckprop table.
#ifndef DECKPROP_CLI_COMMANDS_H_
#define DECKPROP_CLI_COMMANDS_H_

#include <string_view>

namespace cli {

// The argument names a command ("calc", "table").
bool is_command(std::string_view argument);

// Runs the command that argv[1] names and returns the exit status: 0 done,
// 1 a deck failed (its error shown), 2 a usage error (one line on standard
// error).
int run_command(int argc, const char* const* argv);

// The commands' part of deckprop --help.
std::string_view commands_help();

}  // namespace cli

#endif  // DECKPROP_CLI_COMMANDS_H_
