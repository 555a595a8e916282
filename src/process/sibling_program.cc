/*
 * Replaces the running process with a program located from its own executable's path, as
 * /proc/self/exe gives it, so neither PATH nor the working directory matters.
 */
#include "process/sibling_program.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace process {
namespace {

// This program's folder, with its final '/', or "" if it cannot be told.
std::string own_folder() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  // readlink writes no terminating null, so the length has to come from n.
  const std::string path(self, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

int exec_sibling(std::string_view name, const char* const* argv) {
  const std::string folder = own_folder();
  if (folder.empty()) return ENOENT;
  std::vector<char*> arguments;
  for (const char* const* a = argv; *a != nullptr; ++a) {
    arguments.push_back(const_cast<char*>(*a));
  }
  arguments.push_back(nullptr);
  int error = ENOENT;
  for (const std::string& program :
       {folder + std::string(name),
        folder + "../libexec/deckprop/" + std::string(name)}) {
    arguments[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), arguments.data());
    error = errno;
    // Only ENOENT leads on to the second folder; another failure, such as EACCES, ends the search
    // and is returned.
    if (error != ENOENT) break;
  }
  return error;
}

}  // namespace process
