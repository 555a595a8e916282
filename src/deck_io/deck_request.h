// One deck to compute, read from options or a table's row, and its figures.
#ifndef DECKPROP_DECK_IO_DECK_REQUEST_H_
#define DECKPROP_DECK_IO_DECK_REQUEST_H_

#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "deck_io/answer_text.h"

namespace deck_io {

enum class Family { kSteel, kCoated };

// "steel" or "coated".
std::string_view family_name(Family family);
// Reads "steel" or "coated" (any case).
bool read_family(std::string_view text, Family& family, AnswerError& error);

// A deck as the dialogue would hold it after its answers.
struct DeckRequest {
  Family family = Family::kSteel;
  core::DeckProfile profile{};
  float Teq = 0;  // the grade's allowance (coated deck)
};

// The figures of one deck: `steel` or `coated`, by the family.
struct DeckResult {
  Family family = Family::kSteel;
  core::SteelDeckFigures steel{};
  core::CoatedDeckFigures coated{};

  core::Fault fault() const {
    return family == Family::kSteel ? steel.fault : coated.fault;
  }
  bool ok() const { return fault() == core::Fault::kNone; }
};

// Evaluates the deck as the dialogue does, and the top fibre's moduli.
// Safe to call from any number of threads at once.
void evaluate(const DeckRequest& request, DeckResult& result);

// The dialogue's code and message for a fault of the computation:
//   kDivideByZero -> {"M6103", "floating-point error: divide by 0"}
AnswerError fault_error(core::Fault fault);

// A profile with a blank name and grade, the kind "DECK": the state of a
// fresh dialogue.
core::DeckProfile blank_profile();

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_DECK_REQUEST_H_
