// deckprop-serve: deckprop serve, the local web page and its API, a program
// of its own because it links the HTTP library (and what that links), which
// the other commands need not load; `deckprop serve ...` runs it as
// `deckprop-serve serve ...`.
#include <cstdio>
#include <string_view>

#include "app/guarded_main.h"
#include "web/http_server/serve_command.h"

namespace {

int run(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "serve") {
    return http_server::run_serve_command(argc - 1, argv + 1);
  }
  (void)std::fprintf(stderr,
                     "deckprop-serve: run as deckprop serve ... (try "
                     "'deckprop --help')\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) { return app::run_guarded(run, argc, argv); }
