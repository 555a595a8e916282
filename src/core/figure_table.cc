#include "core/figure_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace core {
namespace {

using G = FigureGroup;
using C = SectionColumn;

// An entry of Figures' table; `get` is a captureless lambda.
template <class Figures>
constexpr Figure<Figures> entry(std::string_view name, std::string_view label,
                                std::string_view unit, G group, C column,
                                PrintedField field, Stage stage,
                                float (*get)(const DeckProfile&,
                                             const Figures&),
                                bool keys_only = false) {
  return {name, label, unit, group, column, field, stage, keys_only, get};
}

#define DECKPROP_FIGURE(expr) \
  [](const DeckProfile& p, const F& f) -> float { \
    (void)p;                                     \
    (void)f;                                     \
    return expr;                                 \
  }

// The dimensions as typed, first on both reports.
template <class F>
constexpr auto dimensions() {
  constexpr Stage k = Stage::kSection;
  // clang-format off
  return std::array{
      entry<F>("t",  "T",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.t)),
      entry<F>("W",  "W",  "mm", G::kDimensions, C::kNone, {7, 2}, k, DECKPROP_FIGURE(p.W)),
      entry<F>("H",  "H",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.H)),
      entry<F>("B0", "B0", "mm", G::kDimensions, C::kNone, {7, 2}, k, DECKPROP_FIGURE(p.B0)),
      entry<F>("B1", "B1", "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.B1)),
      entry<F>("B2", "B2", "mm", G::kDimensions, C::kNone, {7, 2}, k, DECKPROP_FIGURE(p.B2)),
      entry<F>("F0", "F",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.F0)),
      entry<F>("D",  "D",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.D)),
  };
  // clang-format on
}

// The coated deck's equivalent section.
constexpr auto equivalent_section() {
  using F = CoatedDeckFigures;
  constexpr Stage k = Stage::kSection;
  constexpr G g = G::kEquivalentSection;
  // clang-format off
  return std::array{
      entry<F>("Teq", "Teq", "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.Teq)),
      entry<F>("T1",  "T1",  "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.T1)),
      entry<F>("R1",  "R1",  "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.R1)),
      entry<F>("H1",  "H1",  "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.H1)),
  };
  // clang-format on
}

// The section properties and the technical data, the same figures for both
// families; only A0's field differs (F8.4 for the steel deck, F9.4 for the
// coated deck).
template <class F>
constexpr auto properties(int a0_width) {
  constexpr Stage k = Stage::kSection;
  const PrintedField f84{8, 4};
  const PrintedField f85{8, 5};
  // clang-format off
  return std::array{
      entry<F>("AL1P", "AL1P", "mm",  G::kPerPitch, C::kFull,      {9, 4}, k, DECKPROP_FIGURE(f.section.AL1P)),
      entry<F>("AL",   "AL",   "mm",  G::kPerPitch, C::kEffective, {9, 4}, k, DECKPROP_FIGURE(f.section.AL)),
      entry<F>("A0",   "A0",   "cm2", G::kPerPitch, C::kFull,      {a0_width, 4}, k, DECKPROP_FIGURE(f.section.A0)),
      entry<F>("A0E",  "A0",   "cm2", G::kPerPitch, C::kEffective, {9, 4}, k, DECKPROP_FIGURE(f.A0E)),
      entry<F>("CY0",  "CY0",  "cm",  G::kPerPitch, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.CY0)),
      entry<F>("CY0E", "CY0",  "cm",  G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.CY0E)),
      entry<F>("IX",   "IX",   "cm4", G::kPerPitch, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.IX)),
      entry<F>("IXE",  "IX",   "cm4", G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.IXE)),
      entry<F>("ZX",   "ZX",   "cm3", G::kPerPitch, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.ZX)),
      entry<F>("ZXE",  "ZX",   "cm3", G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.ZXE)),
      entry<F>("IXS",  "IX",   "cm4", G::kPerSheet, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.IXS)),
      entry<F>("IXSE", "IX",   "cm4", G::kPerSheet, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.IXSE)),
      entry<F>("ZXS",  "ZX",   "cm3", G::kPerSheet, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.ZXS)),
      entry<F>("ZXSE", "ZX",   "cm3", G::kPerSheet, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.ZXSE)),
      entry<F>("IXM",  "IX",   "cm4", G::kPerMetre, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.IXM)),
      entry<F>("IXME", "IX",   "cm4", G::kPerMetre, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.IXME)),
      entry<F>("ZXM",  "ZX",   "cm3", G::kPerMetre, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.ZXM)),
      entry<F>("ZXME", "ZX",   "cm3", G::kPerMetre, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.ZXME)),
      entry<F>("ALPHA", "ALPHA",   "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.ALPHA)),
      entry<F>("BETA",  "BETA",    "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.BETA)),
      entry<F>("TH2",   "2-THETA", "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.TH2)),
      entry<F>("TH",    "THETA",   "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.TH)),
      entry<F>("TANTH",  "TAN-THETA",   "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.TANTH)),
      entry<F>("SINTH2", "SIN(2THETA)", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.SINTH2)),
      entry<F>("COSTH2", "COS(2THETA)", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.COSTH2)),
      entry<F>("SINTH",  "SIN(THETA )", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.SINTH)),
      entry<F>("COSTH",  "COS(THETA )", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.COSTH)),
      entry<F>("AW",  "AW",  "cm2", G::kWorkingWidth, C::kNone, {7, 3}, Stage::kWorkingWidth, DECKPROP_FIGURE(f.working.AW)),
      entry<F>("LWD", "LWD", "mm",  G::kWorkingWidth, C::kNone, {8, 3}, Stage::kWorkingWidth, DECKPROP_FIGURE(f.working.LWD)),
      entry<F>("ASK", "ASK", "cm2", G::kKeysSheetWidth, C::kNone, {7, 3}, Stage::kKeysSheetWidth, DECKPROP_FIGURE(f.keys.ASK), true),
      entry<F>("LSK", "LSK", "mm",  G::kKeysSheetWidth, C::kNone, {8, 3}, Stage::kKeysSheetWidth, DECKPROP_FIGURE(f.keys.LSK), true),
      entry<F>("AS",  "AS",  "cm2", G::kSheetWidth, C::kNone, {7, 3}, Stage::kSheetWidth, DECKPROP_FIGURE(f.sheet.AS)),
      entry<F>("LS",  "LS",  "mm",  G::kSheetWidth, C::kNone, {8, 3}, Stage::kSheetWidth, DECKPROP_FIGURE(f.sheet.LS)),
      entry<F>("A1", "A1", "cm2", G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.A1)),
      entry<F>("X1", "X1", "cm",  G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.X1)),
      entry<F>("A2", "A2", "cm2", G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.A2)),
      entry<F>("X2", "X2", "cm",  G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.X2)),
  };
  // clang-format on
}

#undef DECKPROP_FIGURE

template <class T, std::size_t... N>
constexpr auto concatenate(const std::array<T, N>&... parts) {
  std::array<T, (N + ...)> all{};
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + next),
    next += parts.size()),
   ...);
  return all;
}

constexpr auto kSteelFigures = concatenate(
    dimensions<SteelDeckFigures>(), properties<SteelDeckFigures>(8));
constexpr auto kCoatedFigures =
    concatenate(dimensions<CoatedDeckFigures>(), equivalent_section(),
                properties<CoatedDeckFigures>(9));

}  // namespace

std::span<const Figure<SteelDeckFigures>> steel_figure_table() {
  return kSteelFigures;
}

std::span<const Figure<CoatedDeckFigures>> coated_figure_table() {
  return kCoatedFigures;
}

}  // namespace core
