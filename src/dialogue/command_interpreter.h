// Running a line typed at the pause through the system's command
// interpreter.
#ifndef DECKPROP_DIALOGUE_COMMAND_INTERPRETER_H_
#define DECKPROP_DIALOGUE_COMMAND_INTERPRETER_H_

#include <string>

namespace dialogue {

// Runs `/bin/sh -c command` with the program's environment and waits for
// it; its status, and any failure to start it, are ignored.  While it runs
// the program ignores Ctrl-C and Ctrl-\ as system(3) does; the command gets
// the default handling of those and of SIGPIPE.
void run_command(const std::string& command);

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_COMMAND_INTERPRETER_H_
