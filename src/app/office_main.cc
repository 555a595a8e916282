// deckprop-office: calc, table and check with --format xlsx, the commands with
// a workbook writer (libxlsxwriter, a shared library), apart from the commands'
// program so that it stays static; deckprop-commands runs it as
// `deckprop-office calc|table ...`.
#include <cstdio>
#include <exception>
#include <string_view>

#include "commands/commands.h"
#include "render/xlsx/figure_book.h"

namespace {

int run(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "calc" || command == "table" || command == "check") {
    return commands::run_command(argc, argv, &xlsx::open_figure_book);
  }
  (void)std::fprintf(
      stderr,
      "deckprop-office: run as deckprop calc|table|check --format "
      "xlsx ... (try 'deckprop --help')\n");
  return 2;
}

}  // namespace

// What no command expects (no code page 932 converter in the C library, no
// memory left) ends the program with its words and status 2, not an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    (void)std::fprintf(stderr, "deckprop: %s\n", e.what());
    return 2;
  }
}
