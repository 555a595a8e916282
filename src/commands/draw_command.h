// The command `deckprop draw steel|coated OPTIONS [--sheet] [--output FILE]`:
// the SVG drawing of one deck.
#ifndef DECKPROP_COMMANDS_DRAW_COMMAND_H_
#define DECKPROP_COMMANDS_DRAW_COMMAND_H_

#include <cstdio>

namespace commands {

// Runs the command whose arguments follow "draw" (argv[0] is "draw"),
// writing the drawing to `out` or the file named, messages to `err`.
// Returns the exit status: 0 drawn, 1 the profile's computation faults or
// the profile cannot be drawn, 2 a usage error (an unknown option, a
// missing dimension, a number that is not one, a file that cannot be
// written).
int run_draw_command(int argc, const char* const* argv, std::FILE* out,
                     std::FILE* err);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_DRAW_COMMAND_H_
