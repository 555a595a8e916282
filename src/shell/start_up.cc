/*
 * Turns the command line into an Action and the environment's values into Settings, and supplies
 * the help and version texts. Neither parser prints or exits: a bad argument comes back through
 * offending and a bad setting as a returned message, which leaves the reaction to the caller. The
 * terminal test reaches read_settings as a function and runs only when the console value is auto.
 */
#include "shell/start_up.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

#include "dialogue/printer_channel.h"

namespace shell {

Action parse_command_line(int argc, const char* const* argv,
                          std::string& offending) {
  if (argc <= 1) return Action::kRun;
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") return Action::kHelp;
  if (argc == 2 && first == "--version") return Action::kVersion;
  // Picks the first argument that cannot be accepted: "foo --help" gives foo, while in "--help
  // extra" the option itself is known, so extra is named. The other results leave offending
  // untouched.
  offending = argc == 2 || (first != "--help" && first != "--version")
                  ? std::string(first)
                  : std::string(argv[2]);
  return Action::kUsageError;
}

// An empty string means success. The first bad value returns at once, so settings may by then hold
// a new console encoding but no new printer values.
std::string read_settings(const SettingValues& values,
                          bool (*output_is_utf8_terminal_fn)(),
                          Settings& settings) {
  // A null value keeps the encoding settings already holds, so the caller's default stands.
  if (values.console != nullptr) {
    const std::string_view v = values.console;
    if (v == "auto") {
      settings.console = output_is_utf8_terminal_fn()
                             ? dialogue::Encoding::kUtf8
                             : dialogue::Encoding::kSjis;
    } else if (auto e = dialogue::parse_encoding(v)) {
      settings.console = *e;
    } else {
      return "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not '" +
             std::string(v) + "'";
    }
  }
  if (values.printer_encoding != nullptr) {
    const std::string_view v = values.printer_encoding;
    if (auto e = dialogue::parse_encoding(v)) {
      settings.printer = *e;
    } else {
      return "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, "
             "not '" +
             std::string(v) + "'";
    }
  }
  // Unlike the encodings, an unset or empty printer value overwrites the field with the default.
  settings.printer_sink = values.printer != nullptr && *values.printer != '\0'
                              ? values.printer
                              : dialogue::kDefaultPrinter;
  return {};
}

bool output_is_utf8_terminal() {
  // Output to a file or pipe is settled before the locale is touched, so auto then gives sjis.
  if (isatty(STDOUT_FILENO) == 0) return false;
  (void)std::setlocale(LC_CTYPE, "");
  // A program starts in the "C" locale; without the setlocale call, nl_langinfo would report that
  // locale's codeset and not the user's.
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::string_view help_text() {
  return R"(Usage: deckprop [--help | --version]
       deckprop calc|table ... (the commands below)
Computes the section properties of trapezoidal steel and coated deck plates
(developed length, area, centroid, second moment and section modulus per
pitch, per sheet and per metre, full and 50t effective section) in an
interactive Japanese dialogue, and writes the report to the screen or to a
printer.

Settings (environment):
  DECKPROP_CONSOLE=sjis|utf-8|auto
                  the screen and keyboard encoding: sjis (the default) writes
                  code page 932 bytes; utf-8 converts to and from UTF-8; auto
                  picks utf-8 on a UTF-8 terminal
  DECKPROP_PRINTER=PATH|'|COMMAND'
                  the printer: a file or device to append to, or a command
                  fed on its standard input (default '|lp')
  DECKPROP_PRINTER_ENCODING=sjis|utf-8
                  the printer's encoding (default sjis)

Exit status:
  0    normal end
  1    unreadable answer, end of input, refused write, sqrt or asin domain
  2    bad command line or setting
  129  floating-point invalid operation
  131  floating-point division by zero
  132  floating-point overflow
)";
}

// DECKPROP_VERSION has to be a string literal, because adjacent literals are joined at compile
// time.
std::string_view version_text() { return "deckprop " DECKPROP_VERSION "\n"; }

}  // namespace shell
