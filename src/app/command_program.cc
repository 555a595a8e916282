#include "app/command_program.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

namespace app {
namespace {

constexpr std::string_view kCommands[] = {"calc", "table", "draw", "serve",
                                          "check"};

// The program that runs the command: the server links the HTTP library,
// which the others need not load.
std::string_view program_of(std::string_view command) {
  return command == "serve" ? "deckprop-serve" : "deckprop-commands";
}

// This program's folder, with its final '/', or "" if it cannot be told.
std::string own_folder() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  const std::string path(self, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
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
  const std::string folder = own_folder();
  const std::string name(program_of(argv[1]));
  const std::string candidates[] = {folder + name,
                                    folder + "../libexec/deckprop/" + name};
  int error = ENOENT;
  for (const std::string& program : candidates) {
    if (folder.empty()) break;
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    error = errno;
    if (error != ENOENT) break;
  }
  write_error("deckprop: cannot run " + name + ": " + std::strerror(error));
  return 2;
}

}  // namespace app
