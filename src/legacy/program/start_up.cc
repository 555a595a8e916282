/*
 * Decides from the arguments and the environment's values whether the program runs and in which
 * encodings it talks to screen, keyboard and printer. read_settings takes its terminal test as a
 * function, and is_utf8_terminal has the form it needs, joining isatty with a locale check made
 * once per process. The locale check prefers the C library's answer and falls back on reading the
 * locale's name.
 */
#include "legacy/program/start_up.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "legacy/runtime/printer_channel.h"
#include "text/ascii_case.h"
#include "text/escaped_text.h"

namespace program {

Action parse_command_line(int argc, const char* const* argv,
                          std::string& offending) {
  // argv[1] is read only after this test, so an empty argument vector also means a plain run.
  if (argc <= 1) return Action::kRun;
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") return Action::kHelp;
  if (argc == 2 && first == "--version") return Action::kVersion;
  // An unknown first argument is named itself; after a valid one, the argument that follows it is
  // at fault. "now --help" names now, and "--help --version" names --version. argv[2] exists here
  // because argc == 2 has taken the other branch.
  offending = argc == 2 || (first != "--help" && first != "--version")
                  ? std::string(first)
                  : std::string(argv[2]);
  return Action::kUsageError;
}

// Stops at the first bad value, the console before the printer's encoding. A bad printer encoding
// therefore returns with console and keyboard already changed, so settings count only when the
// returned string is empty.
std::string read_settings(const SettingValues& values,
                          bool (*is_utf8_terminal_fn)(int fd),
                          Settings& settings) {
  const std::string_view console =
      values.console != nullptr ? values.console : "auto";
  if (console == "auto") {
    // Each descriptor is judged by itself: with the output sent to a file and the keyboard a UTF-8
    // terminal, the screen gets kSjis and the keyboard kUtf8.
    const auto pick = [&](int fd) {
      return is_utf8_terminal_fn(fd) ? runtime::Encoding::kUtf8
                                     : runtime::Encoding::kSjis;
    };
    settings.console = pick(STDOUT_FILENO);
    settings.keyboard = pick(STDIN_FILENO);
  } else {
    const std::string_view v = console;
    if (auto e = runtime::parse_encoding(v)) {
      // A named encoding holds for both directions, and no terminal is asked about.
      settings.console = settings.keyboard = *e;
    } else {
      return "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not '" +
             text::escaped_text(v) + "'";
    }
  }
  // When unset, settings.printer keeps the value the caller passed in.
  if (values.printer_encoding != nullptr) {
    const std::string_view v = values.printer_encoding;
    if (auto e = runtime::parse_encoding(v)) {
      settings.printer = *e;
    } else {
      return "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, "
             "not '" +
             text::escaped_text(v) + "'";
    }
  }
  // The destination is taken as it stands; a wrong path or command is not noticed here.
  settings.printer_sink = values.printer != nullptr && *values.printer != '\0'
                              ? values.printer
                              : runtime::kDefaultPrinter;
  return {};
}

bool locale_names_utf8(const char* lc_all, const char* lc_ctype,
                       const char* lang) {
  // The first one set decides, as it does for the C library.
  const std::initializer_list<const char*> names = {lc_all, lc_ctype, lang};
  // An empty variable counts as unset, but a set one hides those after it: LC_ALL=C gives false
  // even when LANG is ja_JP.UTF-8.
  const auto* const set =
      std::find_if(names.begin(), names.end(),
                   [](const char* v) { return v != nullptr && *v != '\0'; });
  if (set == names.end()) return false;
  std::string_view charset = *set;
  const std::size_t dot = charset.find('.');
  // A name without a charset part, such as "C" or "ja_JP", tells nothing of UTF-8 and counts as
  // not being it.
  if (dot == std::string_view::npos) return false;
  charset.remove_prefix(dot + 1);
  // Cuts off the modifier: "en_US.utf8@euro" has become "utf8@euro" and now becomes "utf8".
  // Without an '@', find gives npos and substr keeps the whole rest.
  charset = charset.substr(0, charset.find('@'));
  return text::equal_ignoring_case(charset, "utf-8") ||
         text::equal_ignoring_case(charset, "utf8");
}

namespace {

// The user's locale is UTF-8: its codeset when the C library can load it,
// otherwise its name.  The program itself keeps the "C" locale.
bool locale_is_utf8() {
  // setlocale changes the whole process, so the test runs once, at the first call, and its result
  // is kept. The locale must be back at "C" before the lambda returns; later changes to the
  // environment have no effect.
  static const bool utf8 = [] {
    bool found = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
      found = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    } else {
      found = locale_names_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                std::getenv("LANG"));
    }
    (void)std::setlocale(LC_CTYPE, "C");
    return found;
  }();
  return utf8;
}

}  // namespace

// isatty comes first, so for a file or a pipe the locale is not touched at all.
bool is_utf8_terminal(int fd) { return isatty(fd) != 0 && locale_is_utf8(); }

std::string_view help_text() {
  // The raw string ends at the first closing bracket followed directly by a double quote, so the
  // text must not contain that pair. Line breaks and blanks are printed as they stand. The
  // defaults and exit statuses named here are plain text and must be kept in step with the code by
  // hand.
  return R"(Usage: deckprop [--help | --version]
       deckprop calc|table|draw|check|serve ... (the commands below)
Computes the section properties of trapezoidal steel and coated deck plates
(developed length, area, centroid, second moment and section modulus per
pitch, per sheet and per metre, full and 50t effective section) in an
interactive Japanese dialogue, and writes the report to the screen or to a
printer.

Settings (environment):
  DECKPROP_CONSOLE=auto|sjis|utf-8
                  the screen and keyboard encoding: auto (the default)
                  converts the screen text to UTF-8 when standard output is
                  a UTF-8 terminal, and the keyboard's lines from UTF-8 when
                  standard input is one, and leaves files and pipes the code
                  page 932 bytes; sjis always writes and reads code page 932
                  (a Shift-JIS terminal); utf-8 always converts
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

Commands (each with --help):
  deckprop calc steel|coated --t T --w W --h H --b0 B0 --b1 B1 --b2 B2
                --f0 F0 --d D [--kind DECK|KEYS] [--grade GRADE] [--name TEXT]
                [--format report|json|csv|html]
                  one deck's report, its figures as JSON or CSV, or the
                  printable HTML page
  deckprop table [FILE|-] [--format csv|json] [--thickness FROM:TO:STEP]
                [--input-encoding auto|utf-8|cp932]
                  a CSV table of decks (columns family,name,kind,t,W,H,B0,
                  B1,B2,F0,D,grade) to CSV or JSON Lines, a row per deck
  deckprop draw steel|coated (the profile options of calc) [--sheet]
                [--output FILE]
                  the drawing of the deck's profile as SVG
  deckprop check steel|coated (the profile options of calc) --slab MM
                [--span MM] [--supports 1|2|3] [--section 50t|full] ...
                  the deck as formwork under wet concrete: loads, stresses
                  at both fibres, deflection, verdict and the longest span;
                  --slab FROM:TO:STEP or --supports 1,2,3: a span table
  deckprop serve [--listen ADDRESS:PORT]
                  the page and its HTTP API (default 127.0.0.1:8080)
)";
}

// The pieces are joined at compile time, so DECKPROP_VERSION must be defined as a string literal.
std::string_view version_text() { return "deckprop " DECKPROP_VERSION "\n"; }

}  // namespace program
