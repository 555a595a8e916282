// The options that name one deck, as `calc` and `draw` take them: the
// family, the dimensions named after the report's labels, the kind, the
// grade and the name, read as the dialogue reads its answers.
#ifndef DECKPROP_COMMANDS_DECK_OPTIONS_H_
#define DECKPROP_COMMANDS_DECK_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "deck_io/deck_request.h"

namespace commands {

using deck_io::DeckRequest;

// The options as typed.
struct DeckOptions {
  std::string family;         // "steel" or "coated"
  std::string dimensions[8];  // --t --w --h --b0 --b1 --b2 --f0 --d
  std::string kind = "DECK";
  std::string grade;
  std::string name;
};

// Adds the family (a positional) and the deck's options to app, storing
// into `o`, which must outlive the parse.
void add_deck_options(CLI::App& app, DeckOptions& o);

// DECKPROP_CONSOLE says whether the console's text is code page 932 (sjis)
// or UTF-8 (anything else); nothing, with `problem` set, for a value the
// dialogue would refuse.
std::optional<bool> console_is_cp932(std::string& problem);

// Reads the options into `q` as the dialogue stores its answers (each
// number as its F10.0 field reads it, the name and grade blank-filled, the
// kind exactly DECK or KEYS, the grade one of the table's); returns "" or
// the one-line problem, naming the option:
//   --t 1.2x     -> "--t: '1.2x' is not a number (F6103 invalid REAL)"
//   --kind deck  -> "--kind: 'deck' is neither DECK nor KEYS"
// The name is taken as code page 932 bytes when `cp932_console`, else as
// UTF-8.
std::string read_deck_options(const DeckOptions& o, bool cp932_console,
                              DeckRequest& q);

// The one line of a usage error of a command:
//   "deckprop: --t: no value (try 'deckprop calc --help')"
std::string usage_line(std::string_view message, std::string_view command);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_DECK_OPTIONS_H_
