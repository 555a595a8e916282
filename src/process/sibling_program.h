// Running one of deckprop's programs from another: where each finds the
// others, in the build tree and installed.
#ifndef DECKPROP_PROCESS_SIBLING_PROGRAM_H_
#define DECKPROP_PROCESS_SIBLING_PROGRAM_H_

#include <string_view>

namespace process {

// Runs the program `name` in place of this one, with the arguments argv
// (argv[0] becomes its path): from this program's folder (the build tree),
// or from ../libexec/deckprop beside it (an installed program).  Returns
// only when it cannot be run, with the errno of the last try.
//   exec_sibling("deckprop-office", argv)   // ENOENT: found in neither
int exec_sibling(std::string_view name, const char* const* argv);

}  // namespace process

#endif  // DECKPROP_PROCESS_SIBLING_PROGRAM_H_
