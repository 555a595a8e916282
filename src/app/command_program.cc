#include "app/command_program.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "process/sibling_program.h"

namespace app {
namespace {

constexpr std::string_view kCommands[] = {"calc", "table", "draw", "serve",
                                          "check"};

// The program that runs the command: the server links the HTTP library,
// which the others need not load.
std::string_view program_of(std::string_view command) {
  return command == "serve" ? "deckprop-serve" : "deckprop-commands";
}

void write_error(const std::string& line) {
  const std::string text = line + "\n";
  (void)!::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

bool is_command(std::string_view argument) {
  return std::ranges::find(kCommands, argument) != std::end(kCommands);
}

int run_command_program(char** argv) {
  const std::string name(program_of(argv[1]));
  const int error = process::exec_sibling(name, argv);
  write_error("deckprop: cannot run " + name + ": " + std::strerror(error));
  return 2;
}

}  // namespace app
