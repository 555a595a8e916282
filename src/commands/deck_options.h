// The options that name one deck, as `calc` and `draw` take them: the
// family, the dimensions named after the report's labels, the kind, the
// grade and the name, read by the deck reader.
#ifndef DECKPROP_COMMANDS_DECK_OPTIONS_H_
#define DECKPROP_COMMANDS_DECK_OPTIONS_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck_io/deck_inputs.h"
#include "deck_io/deck_request.h"
#include "deck_io/problem.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace commands {

// The options as typed: each one given.
struct DeckOptions {
  std::array<std::optional<std::string>, deck_io::kInputCount> texts;

  void set(deck_io::Input input, std::string text) {
    texts[static_cast<std::size_t>(input)] = std::move(text);
  }
};

// Adds the family (a positional) and the deck's options to app, storing
// into `o`, which must outlive the parse.
void add_deck_options(CLI::App& app, DeckOptions& o);

// An option whose value is one of `names`, read in any case and stored as
// the name; its help shows the names ("--format report|json|csv|html"),
// and any other value is refused in words ("'xml' is not report, json,
// csv or html").
CLI::Option* add_choice_option(CLI::App& app, const std::string& option,
                               std::string& value,
                               std::vector<std::string> names,
                               const std::string& help);

// Adds --output FILE, the workbook to write for --format xlsx, storing
// into `output`.
void add_output_option(CLI::App& app, std::string& output);

// The first option of `app` given without its value, last or followed by
// another option, which would be taken for the value (`--t --w 600`,
// `--name --format json`): its message ("--t: missing its value (--w,
// which follows it, is an option)"), or nothing.  `argv[0]` is the program; a
// value given after
// '=' is the value, whatever it is.
std::optional<std::string> option_missing_its_value(const CLI::App& app,
                                                    int argc,
                                                    const char* const* argv);

// DECKPROP_CONSOLE says whether the console's text is code page 932 (sjis)
// or UTF-8 (anything else); nothing, with `problem` set, for a value the
// dialogue would refuse.
std::optional<bool> console_is_cp932(std::string& problem);

// Reads the options into `q` through the deck reader; its first problem if
// it refuses them.  The texts are code page 932 bytes when
// `cp932_console`, else UTF-8.
std::optional<deck_io::Problem> read_deck_options(const DeckOptions& o,
                                                  bool cp932_console,
                                                  deck_io::DeckRequest& q);

// A problem as a command says it, naming the option:
//   "--t: '1.2x' is not a number (F6103 invalid REAL)"
//   "M6103 floating-point error: divide by 0"   (a fault)
std::string option_message(const deck_io::Problem& problem);

// The one line of a usage error of a command:
//   "deckprop: --t: no value (try 'deckprop calc --help')"
std::string usage_line(std::string_view message, std::string_view command);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_DECK_OPTIONS_H_
