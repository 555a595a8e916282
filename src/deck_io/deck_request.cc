#include "deck_io/deck_request.h"

#include <algorithm>
#include <string>

#include "core/top_fibre.h"
#include "text/ascii_case.h"
#include "text/fault_message.h"

namespace deck_io {

std::string_view family_name(Family family) {
  return family == Family::kSteel ? "steel" : "coated";
}

bool read_family(std::string_view text, Family& family, AnswerError& error) {
  if (text::equal_ignoring_case(text, "steel")) {
    family = Family::kSteel;
  } else if (text::equal_ignoring_case(text, "coated")) {
    family = Family::kCoated;
  } else {
    error = {"INPUT",
             "family " + quoted_text(text) + " is not steel or coated"};
    return false;
  }
  return true;
}

void evaluate(const DeckRequest& request, DeckResult& result) {
  result.family = request.family;
  if (request.family == Family::kSteel) {
    result.steel = core::evaluate_steel_deck(request.profile);
    core::find_top_fibre_moduli(request.profile, result.steel);
  } else {
    result.coated = core::evaluate_coated_deck(request.profile, request.Teq);
    core::find_top_fibre_moduli(request.profile, result.coated);
  }
}

AnswerError fault_error(core::Fault fault) {
  const text::FaultMessage m = text::fault_message(fault);
  return {std::string(m.code), std::string(m.words)};
}

core::DeckProfile blank_profile() {
  core::DeckProfile p;
  p.name.fill(' ');
  p.grade.fill(' ');
  const std::string_view deck = "DECK";
  std::copy(deck.begin(), deck.end(), p.kind.begin());
  return p;
}

}  // namespace deck_io
