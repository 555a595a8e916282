/*
 * Builds, at compile time, one constant table of report figures for steel decks and one for coated
 * decks, and hands them out as read-only spans. Three builders supply the rows: typed dimensions,
 * the coated deck's equivalent section, and the properties shared by both families. `concatenate`
 * joins them in report order, so a row's place in a builder is its place in the output. A row
 * stores no number, just a getter that reads a profile and its evaluated figures when asked. The
 * key functions turn a row's group and column into JSON names.
 */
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
constexpr Figure<Figures> entry(std::string_view name, std::string_view key,
                                std::string_view label, std::string_view unit,
                                G group, C column, PrintedField field,
                                Stage stage,
                                float (*get)(const DeckProfile&,
                                             const Figures&),
                                bool keys_only = false, bool extra = false) {
  // The braces fill Figure by position, so this order must follow its members. Here `get` moves to
  // the end, while in the parameter list it comes before the two flags so that they can have
  // defaults. Swapping two strings or the two flags would still compile and mislabel figures.
  return {name, key, label, unit, group, column, field, stage, keys_only,
          extra, get};
}

// Wraps an expression in a lambda that may use `p` for the profile and `f` for the figures, and
// takes the type `F` from wherever the macro is used. It must capture nothing, or it would not
// convert to the plain function pointer in Figure. The void casts silence unused-parameter
// warnings, since a dimension reads `p` alone and a property `f` alone.
#define DECKPROP_FIGURE(expr) \
  [](const DeckProfile& p, const F& f) -> float { \
    (void)p;                                     \
    (void)f;                                     \
    return expr;                                 \
  }

// The dimensions as typed, first on both reports.
template <class F>
constexpr auto dimensions() {
  // Typed dimensions carry the section stage too, although their getters need no evaluation.
  // Figure::available therefore refuses them until the figures have reached that stage, and
  // Figure::value gives 0 rather than the typed number.
  constexpr Stage k = Stage::kSection;
  // clang-format off
  return std::array{
      entry<F>("t",  "t_mm", "T",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.t)),
      entry<F>("W",  "W_mm", "W",  "mm", G::kDimensions, C::kNone, {7, 2}, k, DECKPROP_FIGURE(p.W)),
      entry<F>("H",  "H_mm", "H",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.H)),
      entry<F>("B0", "B0_mm", "B0", "mm", G::kDimensions, C::kNone, {7, 2}, k, DECKPROP_FIGURE(p.B0)),
      entry<F>("B1", "B1_mm", "B1", "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.B1)),
      entry<F>("B2", "B2_mm", "B2", "mm", G::kDimensions, C::kNone, {7, 2}, k, DECKPROP_FIGURE(p.B2)),
      entry<F>("F0", "F0_mm", "F",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.F0)),
      entry<F>("D",  "D_mm", "D",  "mm", G::kDimensions, C::kNone, {6, 2}, k, DECKPROP_FIGURE(p.D)),
  };
  // clang-format on
}

// The coated deck's equivalent section.
constexpr auto equivalent_section() {
  using F = CoatedDeckFigures;
  // This builder is no template, so the alias above supplies the `F` that the getter macro
  // expects. The figures are read from a `section` with Teq, T1, R1 and H1, which is why these
  // rows join the coated table alone.
  constexpr Stage k = Stage::kSection;
  constexpr G g = G::kEquivalentSection;
  // clang-format off
  return std::array{
      entry<F>("Teq", "Teq_mm", "Teq", "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.Teq)),
      entry<F>("T1",  "T1_mm", "T1",  "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.T1)),
      entry<F>("R1",  "R1_mm", "R1",  "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.R1)),
      entry<F>("H1",  "H1_mm", "H1",  "mm", g, C::kNone, {7, 3}, k, DECKPROP_FIGURE(f.section.H1)),
  };
  // clang-format on
}

// The section properties and the technical data, the same figures for both
// families, each section modulus of the report (the bottom fibre's) followed
// by the top fibre's, which the report does not print; only A0's field differs (F8.4 for the steel deck, F9.4 for the
// coated deck).
template <class F>
constexpr auto properties(int a0_width) {
  // Shared by the rows from AL1P down to COSTH. The width and groove rows below name their own
  // stages, so each of those groups becomes available separately, and a deck that got no further
  // than its section still shows its section figures.
  constexpr Stage k = Stage::kSection;
  // Width counts the decimal point and the decimals: 8 with 4 decimals leaves three places before
  // the point, up to 999.9999. An `a0_width` of 9 gives A0 one more, up to 9999.9999.
  const PrintedField f84{8, 4};
  // One decimal more in the same 8 bytes leaves two places before the point, up to 99.99999; the
  // angles and their functions use it.
  const PrintedField f85{8, 5};
  // clang-format off
  return std::array{
      entry<F>("AL1P", "AL1P_mm", "AL1P", "mm",  G::kPerPitch, C::kFull,      {9, 4}, k, DECKPROP_FIGURE(f.section.AL1P)),
      entry<F>("AL",   "AL_mm", "AL",   "mm",  G::kPerPitch, C::kEffective, {9, 4}, k, DECKPROP_FIGURE(f.section.AL)),
      entry<F>("A0",   "A0_cm2", "A0",   "cm2", G::kPerPitch, C::kFull,      {a0_width, 4}, k, DECKPROP_FIGURE(f.section.A0)),
      entry<F>("A0E",  "A0E_cm2", "A0",   "cm2", G::kPerPitch, C::kEffective, {9, 4}, k, DECKPROP_FIGURE(f.A0E)),
      entry<F>("CY0",  "CY0_cm", "CY0",  "cm",  G::kPerPitch, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.CY0)),
      entry<F>("CY0E", "CY0E_cm", "CY0",  "cm",  G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.CY0E)),
      entry<F>("IX",   "IX_cm4", "IX",   "cm4", G::kPerPitch, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.IX)),
      entry<F>("IXE",  "IXE_cm4", "IX",   "cm4", G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.IXE)),
      entry<F>("ZX",   "ZX_bottom_cm3", "ZX",   "cm3", G::kPerPitch, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.ZX)),
      entry<F>("ZX_top", "ZX_top_cm3", "ZX", "cm3", G::kPerPitch, C::kFull, f84, k, DECKPROP_FIGURE(f.top.ZX), false, true),
      entry<F>("ZXE",  "ZXE_bottom_cm3", "ZX",   "cm3", G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.ZXE)),
      entry<F>("ZXE_top", "ZXE_top_cm3", "ZX", "cm3", G::kPerPitch, C::kEffective, f84, k, DECKPROP_FIGURE(f.top.ZXE), false, true),
      entry<F>("IXS",  "IXS_cm4", "IX",   "cm4", G::kPerSheet, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.IXS)),
      entry<F>("IXSE", "IXSE_cm4", "IX",   "cm4", G::kPerSheet, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.IXSE)),
      entry<F>("ZXS",  "ZXS_bottom_cm3", "ZX",   "cm3", G::kPerSheet, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.ZXS)),
      entry<F>("ZXS_top", "ZXS_top_cm3", "ZX", "cm3", G::kPerSheet, C::kFull, f84, k, DECKPROP_FIGURE(f.top.ZXS), false, true),
      entry<F>("ZXSE", "ZXSE_bottom_cm3", "ZX",   "cm3", G::kPerSheet, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.ZXSE)),
      entry<F>("ZXSE_top", "ZXSE_top_cm3", "ZX", "cm3", G::kPerSheet, C::kEffective, f84, k, DECKPROP_FIGURE(f.top.ZXSE), false, true),
      entry<F>("IXM",  "IXM_cm4", "IX",   "cm4", G::kPerMetre, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.IXM)),
      entry<F>("IXME", "IXME_cm4", "IX",   "cm4", G::kPerMetre, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.IXME)),
      entry<F>("ZXM",  "ZXM_bottom_cm3", "ZX",   "cm3", G::kPerMetre, C::kFull,      f84, k, DECKPROP_FIGURE(f.section.ZXM)),
      entry<F>("ZXM_top", "ZXM_top_cm3", "ZX", "cm3", G::kPerMetre, C::kFull, f84, k, DECKPROP_FIGURE(f.top.ZXM), false, true),
      entry<F>("ZXME", "ZXME_bottom_cm3", "ZX",   "cm3", G::kPerMetre, C::kEffective, f84, k, DECKPROP_FIGURE(f.section.ZXME)),
      entry<F>("ZXME_top", "ZXME_top_cm3", "ZX", "cm3", G::kPerMetre, C::kEffective, f84, k, DECKPROP_FIGURE(f.top.ZXME), false, true),
      entry<F>("ALPHA", "ALPHA_DEG", "ALPHA",   "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.ALPHA)),
      entry<F>("BETA",  "BETA_DEG", "BETA",    "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.BETA)),
      entry<F>("TH2",   "TH2_DEG", "2-THETA", "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.TH2)),
      entry<F>("TH",    "TH_DEG", "THETA",   "DEG", G::kAngles, C::kNone, f85, k, DECKPROP_FIGURE(f.degrees.TH)),
      entry<F>("TANTH",  "TANTH", "TAN-THETA",   "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.TANTH)),
      entry<F>("SINTH2", "SINTH2", "SIN(2THETA)", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.SINTH2)),
      entry<F>("COSTH2", "COSTH2", "COS(2THETA)", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.COSTH2)),
      entry<F>("SINTH",  "SINTH", "SIN(THETA )", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.SINTH)),
      entry<F>("COSTH",  "COSTH", "COS(THETA )", "", G::kTrigonometry, C::kNone, f85, k, DECKPROP_FIGURE(f.section.COSTH)),
      entry<F>("AW",  "AW_cm2", "AW",  "cm2", G::kWorkingWidth, C::kNone, {7, 3}, Stage::kWorkingWidth, DECKPROP_FIGURE(f.working.AW)),
      entry<F>("LWD", "LWD_mm", "LWD", "mm",  G::kWorkingWidth, C::kNone, {8, 3}, Stage::kWorkingWidth, DECKPROP_FIGURE(f.working.LWD)),
      entry<F>("ASK", "ASK_cm2", "ASK", "cm2", G::kKeysSheetWidth, C::kNone, {7, 3}, Stage::kKeysSheetWidth, DECKPROP_FIGURE(f.keys.ASK), true),
      entry<F>("LSK", "LSK_mm", "LSK", "mm",  G::kKeysSheetWidth, C::kNone, {8, 3}, Stage::kKeysSheetWidth, DECKPROP_FIGURE(f.keys.LSK), true),
      entry<F>("AS",  "AS_cm2", "AS",  "cm2", G::kSheetWidth, C::kNone, {7, 3}, Stage::kSheetWidth, DECKPROP_FIGURE(f.sheet.AS)),
      entry<F>("LS",  "LS_mm", "LS",  "mm",  G::kSheetWidth, C::kNone, {8, 3}, Stage::kSheetWidth, DECKPROP_FIGURE(f.sheet.LS)),
      entry<F>("A1", "A1_cm2", "A1", "cm2", G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.A1)),
      entry<F>("X1", "X1_cm", "X1", "cm",  G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.X1)),
      entry<F>("A2", "A2_cm2", "A2", "cm2", G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.A2)),
      entry<F>("X2", "X2_cm", "X2", "cm",  G::kGrooves, C::kNone, f84, Stage::kGrooveSection, DECKPROP_FIGURE(f.grooves.X2)),
  };
  // clang-format on
}

#undef DECKPROP_FIGURE

// Joins arrays of one element type into a single array whose size is the sum of theirs, worked out
// from the types. The steel table gets 8 + 43 = 51 rows, the coated one 8 + 4 + 43 = 55, so adding
// a row to a builder needs no count changed elsewhere.
template <class T, std::size_t... N>
constexpr auto concatenate(const std::array<T, N>&... parts) {
  std::array<T, (N + ...)> all{};
  // Index of the first free row. The comma fold runs left to right, copying a part and then moving
  // on by its size: the coated parts start at 0, 8 and 12. The sizes add up to the whole array, so
  // no empty row with a null getter is left.
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + next),
    next += parts.size()),
   ...);
  return all;
}

// The steel A0 is printed 8 wide. With no equivalent section between the parts, AL1P stands at
// index 8.
constexpr auto kSteelFigures = concatenate(
    dimensions<SteelDeckFigures>(), properties<SteelDeckFigures>(8));
// The four equivalent-section rows push the properties back, so AL1P stands at index 12 here. An
// index taken from one table does not fit the other; names do.
constexpr auto kCoatedFigures =
    concatenate(dimensions<CoatedDeckFigures>(), equivalent_section(),
                properties<CoatedDeckFigures>(9));

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a group added
// without a key. The views refer to string literals and stay valid for the whole run.
std::string_view group_key(FigureGroup group) {
  switch (group) {
    case G::kDimensions:
      return "dimensions";
    case G::kEquivalentSection:
      return "equivalent_section";
    case G::kPerPitch:
      return "per_pitch";
    case G::kPerSheet:
      return "per_sheet";
    case G::kPerMetre:
      return "per_metre";
    case G::kAngles:
      return "angles";
    case G::kTrigonometry:
      return "trigonometry";
    case G::kWorkingWidth:
      return "per_working_width";
    // Three groups have keys starting with "per_sheet": the section properties use the bare form,
    // and the suffixes keep the two width groups apart from it and from each other.
    case G::kKeysSheetWidth:
      return "per_sheet_keys";
    case G::kSheetWidth:
      return "per_sheet_width";
    case G::kGrooves:
      return "grooves";
  }
  // Reached just for a value outside the enumerators, as every group returns above.
  return "";
}

// Relies on the declaration order of FigureGroup: kPerMetre, right before kAngles, gives false,
// and kAngles through kGrooves give true. A new group must be declared on the right side of
// kAngles.
bool is_technical_data(FigureGroup group) { return group >= G::kAngles; }

std::string_view column_key(SectionColumn column) {
  switch (column) {
    case C::kFull:
      return "full_section";
    case C::kEffective:
      return "effective_50t";
    // A figure without a column leaves the switch and gets the empty key, as would a value outside
    // the enumerators.
    case C::kNone:
      break;
  }
  return "";
}

// The span points into the constant table, so it costs no copy, never dangles and gives the caller
// nothing to free.
std::span<const Figure<SteelDeckFigures>> steel_figure_table() {
  return kSteelFigures;
}

std::span<const Figure<CoatedDeckFigures>> coated_figure_table() {
  return kCoatedFigures;
}

}  // namespace core
