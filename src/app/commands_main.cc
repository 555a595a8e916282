// deckprop-commands: the commands calc, table and draw of deckprop, a
// program apart from the interactive one so that the dialogue's program
// stays small; `deckprop COMMAND ...` runs it as
// `deckprop-commands COMMAND ...`.
#include <csignal>
#include <cstdio>
#include <string_view>

#include "app/guarded_main.h"
#include "commands/commands.h"
#include "commands/draw_command.h"

namespace {

int run(int argc, char** argv) {
  // A file size limit (ulimit -f) makes a write fail with EFBIG, which each
  // command reports as the write error it is, instead of ending the program
  // without a word.
  (void)std::signal(SIGXFSZ, SIG_IGN);
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "draw") {
    return commands::run_draw_command(argc - 1, argv + 1, stdout, stderr);
  }
  if (commands::is_command(command)) {
    return commands::run_command(argc, argv);
  }
  (void)std::fprintf(stderr,
                     "deckprop-commands: run as deckprop calc|table|draw|check "
                     "... (try 'deckprop --help')\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) { return app::run_guarded(run, argc, argv); }
