/*
 * Evaluates a deck request into figures of its family, and turns a failed evaluation into a
 * problem to report. evaluate() fills the result that result_problem() then reads, so it must run
 * first. The other helpers prepare a blank profile and strip the blank fill from stored text for
 * display.
 */
#include "deck_io/deck_request.h"

#include <algorithm>

#include "core/top_fibre.h"
#include "text/fault_message.h"
#include "text/profile_words.h"

namespace deck_io {

std::string_view family_name(Family family) {
  return family == Family::kSteel ? "steel" : "coated";
}

void evaluate(const DeckRequest& request, DeckResult& result) {
  result.family = request.family;
  // A result may be reused: a breach left from an earlier deck would make ok() false. The other
  // family's figures are not cleared, but fault() reads only the current family's.
  result.breach.reset();
  if (request.family == Family::kSteel) {
    result.steel = core::evaluate_steel_deck(request.profile);
    core::find_top_fibre_moduli(request.profile, result.steel);
    // The section rules are checked only on figures without a fault, so a result never holds both
    // a fresh fault and a breach.
    if (result.steel.ok()) {
      result.breach = core::check_section(result.steel.section);
    }
  } else {
    result.coated = core::evaluate_coated_deck(request.profile, request.Teq);
    core::find_top_fibre_moduli(request.profile, result.coated);
    if (result.coated.ok()) {
      result.breach = core::check_section(result.coated.section);
    }
  }
}

std::optional<Problem> result_problem(const DeckResult& result) {
  if (result.fault() != core::Fault::kNone) {
    const text::FaultMessage m = text::fault_message(result.fault());
    return Problem{std::nullopt, std::string(m.code), std::string(m.words),
                   /*fault=*/true, std::string(m.words_ja)};
  }
  if (result.breach) {
    text::Words words = text::rule_breach_words(*result.breach);
    return Problem{dimension_input(result.breach->dimension), "INPUT",
                   std::move(words.en), false, std::move(words.ja)};
  }
  return std::nullopt;
}

core::DeckProfile blank_profile() {
  core::DeckProfile p;
  p.name.fill(' ');
  p.grade.fill(' ');
  const std::string_view deck = "DECK";
  std::copy(deck.begin(), deck.end(), p.kind.begin());
  return p;
}

// Only trailing spaces go: "AB  " gives "AB", and an all-blank field gives an empty view.
std::string_view trimmed_field(std::string_view field) {
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

std::string_view shown_grade(const DeckRequest& request) {
  if (request.family != Family::kCoated) return {};
  return trimmed_field(core::as_text(request.profile.grade));
}

}  // namespace deck_io
