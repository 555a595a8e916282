// Running a line typed at the pause through the system's command
// interpreter.
#ifndef DECKPROP_LEGACY_RUNTIME_COMMAND_INTERPRETER_H_
#define DECKPROP_LEGACY_RUNTIME_COMMAND_INTERPRETER_H_

#include <string>

namespace runtime {

// Where the command's standard input comes from.
enum class CommandInput {
  kInherited,  // the program's own (a terminal: the user may answer it)
  kNull,       // /dev/null: a redirected session's lines stay the program's
};

// Runs `/bin/sh -c command` with the program's environment and waits for
// it; its status, and any failure to start it, are ignored.  While it runs
// the program ignores Ctrl-C and Ctrl-\ as system(3) does; the command gets
// the handling of those the program was started with, and the default of
// SIGPIPE and SIGXFSZ.  The command runs in a process group of its own,
// which gets the terminal while it runs, as a shell's job does; the
// terminal's modes are put back as they were after it.
void run_command(const std::string& command, CommandInput input);

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_COMMAND_INTERPRETER_H_
