// deckprop-office: calc, table and check with --format xlsx, the commands with
// a workbook writer (libxlsxwriter, a shared library), apart from the commands'
// program so that it stays static; deckprop-commands runs it as
// `deckprop-office calc|table ...`.
#include <cstdio>
#include <string_view>

#include "app/guarded_main.h"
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

int main(int argc, char** argv) { return app::run_guarded(run, argc, argv); }
