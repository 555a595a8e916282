// The public header's functions, on the core.
#include <algorithm>
#include <array>
#include <iterator>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/figure_table.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "deckprop/deckprop.h"

namespace deckprop {
namespace {

// The text fields are filled with blanks, and the four letters of the kind later decide whether
// the KEYS-only figures apply. Family and Teq are not carried over; `evaluate` reads them from the
// public profile.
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

template <class Figures>
FigureInfo info(const core::Figure<Figures>& figure) {
  return {figure.name,
          figure.key,
          figure.label,
          figure.unit,
          core::group_key(figure.group),
          core::column_key(figure.column),
          figure.keys_only,
          figure.extra};
}

// The report's figures and the top fibre's moduli.
template <class Figures>
Result result_of(const core::DeckProfile& p, Figures f) {
  // Must run before the loop: the top fibre's rows are available only once `f.top.found` is set.
  // `f` is a copy, so the caller's figures stay as they were.
  core::find_top_fibre_moduli(p, f);
  Result r;
  r.fault = static_cast<Fault>(f.fault);
  for (const core::Figure<Figures>& figure : core::figure_table<Figures>()) {
    // Figures that do not apply or were not evaluated are left out, not listed as 0. A DECK
    // profile, for one, gets no ASK or LSK.
    if (figure.applies(p) && figure.available(f)) {
      Figure out;
      static_cast<FigureInfo&>(out) = info(figure);
      out.value = figure.value(p, f);
      r.figures.push_back(out);
    }
  }
  return r;
}

// Lists the whole table, including KEYS-only and extra rows, since no profile is there to filter
// by.
template <class Figures>
std::vector<FigureInfo> infos() {
  std::vector<FigureInfo> out;
  std::ranges::transform(core::figure_table<Figures>(), std::back_inserter(out),
                         [](const auto& figure) { return info(figure); });
  return out;
}

}  // namespace

// The header's version is the project's (CMake's, DECKPROP_VERSION).
static_assert(std::string_view(DECKPROP_VERSION_STRING) == DECKPROP_VERSION);

// `result_of` casts the fault by number, so an enumerator needs the same number in both enums; a
// mismatch here stops the build.
static_assert(static_cast<int>(Fault::kAsinDomain) ==
              static_cast<int>(core::Fault::kAsinDomain));

std::string_view version() { return DECKPROP_VERSION_STRING; }

std::vector<FigureInfo> figure_table(Family family) {
  return family == Family::kCoated ? infos<core::CoatedDeckFigures>()
                                   : infos<core::SteelDeckFigures>();
}

std::vector<Grade> grades() {
  const std::vector<std::string_view> codes = core::grade_codes();
  std::vector<Grade> out;
  std::ranges::transform(codes, std::back_inserter(out),
                         [](std::string_view code) {
                           // The code comes from the grade table itself, so the lookup finds it:
                           // "ZPK80" gives 0.044.
                           return Grade{code, core::grade_allowance(code).Teq};
                         });
  return out;
}

// No value means the figure is absent from this result, which differs from a figure equal to 0.
std::optional<float> Result::value(std::string_view name) const {
  const auto found = std::ranges::find(figures, name, &Figure::name);
  if (found == figures.end()) return std::nullopt;
  return found->value;
}

// Teq matters for the coated family alone, and comes from the profile as given, not from a grade.
Result evaluate(const Profile& profile) {
  const core::DeckProfile p = stored(profile);
  if (profile.family == Family::kCoated) {
    return result_of(p, core::evaluate_coated_deck(p, profile.Teq));
  }
  return result_of(p, core::evaluate_steel_deck(p));
}

// The optional keeps an unknown grade apart from "ZPK00", whose allowance really is 0.
std::optional<float> grade_allowance(std::string_view grade) {
  const core::GradeAllowance g = core::grade_allowance(grade);
  if (!g.found) return std::nullopt;
  return g.Teq;
}

}  // namespace deckprop
