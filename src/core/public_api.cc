// The public header's functions, on the core.
#include <algorithm>
#include <array>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/figure_table.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "deckprop/deckprop.h"

namespace deckprop {
namespace {

core::DeckProfile stored(const Profile& in) {
  core::DeckProfile p;
  p.name.fill(' ');
  p.grade.fill(' ');
  const std::string_view kind = in.keys ? "KEYS" : "DECK";
  std::copy(kind.begin(), kind.end(), p.kind.begin());
  p.t = in.t;
  p.W = in.W;
  p.H = in.H;
  p.B0 = in.B0;
  p.B1 = in.B1;
  p.B2 = in.B2;
  p.F0 = in.F0;
  p.D = in.D;
  return p;
}

// The report's figures and the top fibre's moduli.
template <class Figures>
Result result_of(const core::DeckProfile& p, Figures f) {
  core::find_top_fibre_moduli(p, f);
  Result r;
  r.fault = static_cast<Fault>(f.fault);
  for (const core::Figure<Figures>& figure : core::figure_table<Figures>()) {
    if (figure.applies(p) && figure.available(f)) {
      r.figures.push_back(
          {figure.name, figure.label, figure.unit, figure.value(p, f)});
    }
  }
  return r;
}

}  // namespace

static_assert(static_cast<int>(Fault::kAsinDomain) ==
              static_cast<int>(core::Fault::kAsinDomain));

std::optional<float> Result::value(std::string_view name) const {
  const auto found = std::ranges::find(figures, name, &Figure::name);
  if (found == figures.end()) return std::nullopt;
  return found->value;
}

Result evaluate(const Profile& profile) {
  const core::DeckProfile p = stored(profile);
  if (profile.family == Family::kCoated) {
    return result_of(p, core::evaluate_coated_deck(p, profile.Teq));
  }
  return result_of(p, core::evaluate_steel_deck(p));
}

std::optional<float> grade_allowance(std::string_view grade) {
  const core::GradeAllowance g = core::grade_allowance(grade);
  if (!g.found) return std::nullopt;
  return g.Teq;
}

}  // namespace deckprop
