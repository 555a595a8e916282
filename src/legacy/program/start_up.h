// What the program is asked to do at start: its command line and its
// settings.
#ifndef DECKPROP_LEGACY_PROGRAM_START_UP_H_
#define DECKPROP_LEGACY_PROGRAM_START_UP_H_

#include <string>
#include <string_view>

#include "legacy/runtime/encoding.h"

namespace program {

enum class Action { kRun, kHelp, kVersion, kUsageError };

// No arguments: run.  "--help", "--version": print and exit.  Anything
// else is a usage error; `offending` then names the argument.
Action parse_command_line(int argc, const char* const* argv,
                          std::string& offending);

// The environment settings, already checked.
struct Settings {
  runtime::Encoding console = runtime::Encoding::kSjis;   // the screen
  runtime::Encoding keyboard = runtime::Encoding::kSjis;  // standard input
  runtime::Encoding printer = runtime::Encoding::kSjis;
  std::string printer_sink;  // DECKPROP_PRINTER, "|lp" when unset or empty
};

// The setting values as found (nullptr when unset).
struct SettingValues {
  const char* console = nullptr;           // DECKPROP_CONSOLE
  const char* printer_encoding = nullptr;  // DECKPROP_PRINTER_ENCODING
  const char* printer = nullptr;           // DECKPROP_PRINTER
};

// Checks the values into `settings`.  "auto", and an unset
// DECKPROP_CONSOLE, decide the two directions apart: the screen is utf-8
// when standard output is a UTF-8 terminal, the keyboard when standard
// input is one (`is_utf8_terminal` is asked only then).  Returns an empty
// string, or the one-line message naming the setting and its allowed values.
std::string read_settings(const SettingValues& values,
                          bool (*is_utf8_terminal)(int fd), Settings& settings);

// The descriptor is a terminal and the user's locale is UTF-8.
bool is_utf8_terminal(int fd);

// The locale the variables name (the first set of LC_ALL, LC_CTYPE and
// LANG) has the charset UTF-8: "ja_JP.UTF-8", "en_US.utf8@euro".  For a
// locale that is not installed, whose codeset the C library cannot tell.
bool locale_names_utf8(const char* lc_all, const char* lc_ctype,
                       const char* lang);

// The texts of --help and --version.
std::string_view help_text();
std::string_view version_text();

}  // namespace program

#endif  // DECKPROP_LEGACY_PROGRAM_START_UP_H_
