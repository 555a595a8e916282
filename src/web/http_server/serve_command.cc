/*
 * Turns the command line into a listening address and a list of extra host names, then blocks in
 * serve() until the server has ended. Parsing, the address check and serving run in that order,
 * and a failure in any of them ends the run with a message on standard error and status 2. One
 * string, problem, carries the reason out of both read_listen_address() and serve().
 */
#include "web/http_server/serve_command.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "web/http_server/server.h"

namespace http_server {

int run_serve_command(int argc, const char* const* argv) {
  CLI::App app{
      "Serves deckprop's page and its API over HTTP, on the loopback address "
      "unless told otherwise.",
      "deckprop serve"};
  std::string listen = "127.0.0.1:8080";
  app.add_option("--listen", listen,
                 "ADDRESS:PORT to listen on (default 127.0.0.1:8080; port 0: "
                 "any free port; 0.0.0.0 exposes the server to the network)")
      ->type_name("ADDRESS:PORT");
  std::vector<std::string> allowed_hosts;
  app.add_option("--allow-host", allowed_hosts,
                 "a name the page may be reached by besides the listening "
                 "address and localhost (the Host header of every other "
                 "request is refused with 421); may be given more than once")
      ->type_name("NAME");
  // CLI11 reports --help by throwing CallForHelp, itself a ParseError: its handler comes first, or
  // asking for help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    const std::string help = app.help();
    const bool written =
        std::fwrite(help.data(), 1, help.size(), stdout) == help.size();
    // Kept before fflush() can overwrite it. Buffered text may fail only at the flush, so status 0
    // needs both the write and the flush to succeed.
    const int saved = errno;
    if (std::fflush(stdout) == 0 && written) return 0;
    (void)std::fprintf(stderr, "deckprop: cannot write the help: %s\n",
                       std::strerror(written ? errno : saved));
    return 2;
  } catch (const CLI::ParseError& e) {
    (void)std::fprintf(stderr, "deckprop: %s (try 'deckprop serve --help')\n",
                       e.what());
    return 2;
  }
  ListenAddress address;
  std::string problem;
  if (!read_listen_address(listen, address, problem)) {
    (void)std::fprintf(stderr, "deckprop: %s (try 'deckprop serve --help')\n",
                       problem.c_str());
    return 2;
  }
  const std::string warning = exposure_warning(address);
  // The callback runs once the port is bound, so url holds the real port even when port 0 was
  // asked for. Its flush shows the line at once to a reader on a pipe.
  const bool served = serve(
      address, allowed_hosts,
      [&warning](const std::string& url) {
        // Who else can reach the page, once it can be reached.
        if (!warning.empty())
          (void)std::fprintf(stderr, "%s\n", warning.c_str());
        (void)std::printf("deckprop: listening on %s (Ctrl-C ends)\n",
                          url.c_str());
        (void)std::fflush(stdout);
      },
      problem);
  if (!served) {
    (void)std::fprintf(stderr, "deckprop: %s\n", problem.c_str());
    return 2;
  }
  (void)std::printf("deckprop: stopped\n");
  return 0;
}

}  // namespace http_server
