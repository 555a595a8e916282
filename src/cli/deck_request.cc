#include "cli/deck_request.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/top_fibre.h"
#include "shell/run_time_failure.h"

namespace cli {

std::string_view family_name(Family family) {
  return family == Family::kSteel ? "steel" : "coated";
}

bool read_family(std::string_view text, Family& family, AnswerError& error) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  if (lower == "steel") {
    family = Family::kSteel;
  } else if (lower == "coated") {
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
  // The report reads CR LF "run-time error M6103: MATH" CR LF "- <message>"
  // CR LF.
  const shell::FailureReport report = shell::fault_report(fault);
  const std::string_view text = report.text();
  constexpr std::string_view kLead = "run-time error ";
  const std::size_t code_at = text.find(kLead) + kLead.size();
  const std::size_t code_end = text.find(':', code_at);
  const std::size_t message_at = text.find("- ", code_end) + 2;
  const std::size_t message_end = text.find('\r', message_at);
  return {std::string(text.substr(code_at, code_end - code_at)),
          std::string(text.substr(message_at, message_end - message_at))};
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
