// The profile of one deck from the command line: the dimensions as options
// named after the report's labels, read as the dialogue reads a typed
// answer, and the kind, grade and name checked as the dialogue checks them.
#ifndef DECKPROP_DRAW_COMMAND_PROFILE_OPTIONS_H_
#define DECKPROP_DRAW_COMMAND_PROFILE_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <string>

#include "core/deck_profile.h"

namespace draw_command {

// The deck families.
enum class Family : unsigned char { kSteel, kCoated };

// The options as typed.
struct ProfileOptions {
  std::string family;  // "steel" or "coated"
  std::string t, W, H, B0, B1, B2, F0, D;
  std::string kind = "DECK";
  std::string grade;
  std::string name;
};

// Adds the family (a positional) and the profile options to app, storing
// into `o`, which must outlive the parse.
void add_profile_options(CLI::App& app, ProfileOptions& o);

// A profile read from the options: the deck and its grade allowance.
struct ProfileReading {
  std::string problem;  // one line naming the option, or ""
  Family family = Family::kSteel;
  core::DeckProfile profile{};
  float Teq = 0;  // the coated deck's grade allowance
};

// Reads every option into a profile as the dialogue stores its answers:
// each number from the first 10 bytes of its text as an F10.0 field reads
// them (so "1.2", "12D-1" and "1.2E0" give the same float), the name and
// grade blank-filled, the kind exactly DECK or KEYS.
//   --t 1.2x        -> "--t: '1.2x' is not a number (F6103)"
//   --kind deck     -> "--kind: 'deck' is neither DECK nor KEYS"
ProfileReading read_profile(const ProfileOptions& o);

}  // namespace draw_command

#endif  // DECKPROP_DRAW_COMMAND_PROFILE_OPTIONS_H_
