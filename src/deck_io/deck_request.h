// One deck to compute, as the deck reader makes it, and its figures.
#ifndef DECKPROP_DECK_IO_DECK_REQUEST_H_
#define DECKPROP_DECK_IO_DECK_REQUEST_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/profile_rules.h"
#include "core/steel_section.h"
#include "deck_io/problem.h"

namespace deck_io {

enum class Family { kSteel, kCoated };

// "steel" or "coated".
std::string_view family_name(Family family);

// A deck as the dialogue would hold it after its answers.
struct DeckRequest {
  Family family = Family::kSteel;
  core::DeckProfile profile{};
  float Teq = 0;  // the grade's allowance (coated deck)
  // The name as the front-ends show it: UTF-8, without its blank fill.
  std::string shown_name;
};

// The figures of one deck: `steel` or `coated`, by the family.
struct DeckResult {
  Family family = Family::kSteel;
  core::SteelDeckFigures steel{};
  core::CoatedDeckFigures coated{};
  // A rule of the section that the profile breaks (the bends do not fit):
  // its figures describe no deck plate.
  std::optional<core::RuleBreach> breach;

  core::Fault fault() const {
    return family == Family::kSteel ? steel.fault : coated.fault;
  }
  // Evaluated without a fault, and a deck plate.
  bool ok() const { return fault() == core::Fault::kNone && !breach; }
};

// Evaluates the deck as the dialogue does, the top fibre's moduli, and the
// rules of the section.  Safe to call from any number of threads at once.
void evaluate(const DeckRequest& request, DeckResult& result);

// Why an evaluated deck has no figures: its fault (the dialogue's code and
// words, `fault` set), or the rule of the section it breaks; none when
// result.ok().
//   kDivideByZero -> {none, "M6103", "floating-point error: divide by 0"}
std::optional<Problem> result_problem(const DeckResult& result);

// A profile with a blank name and grade, the kind "DECK": the state of a
// fresh dialogue.
core::DeckProfile blank_profile();

// The stored name's or grade's bytes without their blank fill.
std::string_view trimmed_field(std::string_view field);
// The grade as shown: "ZPK80", or "" for the steel deck.
std::string_view shown_grade(const DeckRequest& request);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_DECK_REQUEST_H_
