/*
 * Supplies the steps that calc and table share between reading a deck's texts and showing its
 * result. Callers start from blank_profile, choose the family with read_family, fill in the rest
 * and call evaluate; fault_error then words a fault for output.
 */
#include "cli/deck_request.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/top_fibre.h"
#include "text/fault_message.h"

namespace cli {

std::string_view family_name(Family family) {
  return family == Family::kSteel ? "steel" : "coated";
}

bool read_family(std::string_view text, Family& family, AnswerError& error) {
  // Any case of the ASCII letters.
  const auto is = [text](std::string_view word) {
    // The four-iterator form compares lengths too, so "stee" does not match "steel". The words
    // passed in have to be lower case, since only the text is folded.
    return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                      [](char c, char w) {
                        return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == w;
                      });
  };
  if (is("steel")) {
    family = Family::kSteel;
  } else if (is("coated")) {
    family = Family::kCoated;
  } else {
    error = {"INPUT",
             "family " + quoted_text(text) + " is not steel or coated"};
    return false;
  }
  return true;
}

void evaluate(const DeckRequest& request, DeckResult& result) {
  // Only the chosen family's figures are assigned below. A result that is reused for another deck
  // has to be read through its family.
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

}  // namespace cli
