// deckprop-serve: the server of `deckprop serve`, a program of its own that
// the statically linked deckprop runs from its folder, since the HTTP
// library comes as a shared library only.
#include "http_server/serve_command.h"

int main(int argc, char** argv) {
  return http_server::run_serve_command(argc, argv);
}
