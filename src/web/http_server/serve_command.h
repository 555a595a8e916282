// The command `deckprop serve [--listen ADDRESS:PORT]`.
#ifndef DECKPROP_WEB_HTTP_SERVER_SERVE_COMMAND_H_
#define DECKPROP_WEB_HTTP_SERVER_SERVE_COMMAND_H_

namespace http_server {

// Runs the command whose arguments follow "serve" (argv[0] is "serve"):
// prints the address it listens on and serves until SIGINT or SIGTERM.
// Returns the exit status: 0 after a signal, 2 for a usage error or an
// address that cannot be listened on (one line on standard error).
int run_serve_command(int argc, const char* const* argv);

}  // namespace http_server

#endif  // DECKPROP_WEB_HTTP_SERVER_SERVE_COMMAND_H_
