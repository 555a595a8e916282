// The table of every figure a deck's report prints, in report order, and
// of the top fibre's section moduli, which it does not print: its name, its
// JSON key and CSV column, the report's label, its unit, where the report prints it and the
// field it is printed in, and how to find it in a deck's figures.  Every
// front-end that shows figures (CSV columns, JSON keys, HTML tables) and
// the tests read it, so that a figure is described once.
//
//   for (const Figure<SteelDeckFigures>& f : figure_table<SteelDeckFigures>())
//     if (f.applies(profile)) show(f.name, f.unit, f.value(profile, figures));
#ifndef DECKPROP_CORE_FIGURE_TABLE_H_
#define DECKPROP_CORE_FIGURE_TABLE_H_

#include <span>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_figures.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"

namespace core {

// The report's groups of figures, in report order.
enum class FigureGroup : unsigned char {
  kDimensions,         // T W H B0 B1 B2 F D, as typed (page 1 and page 2)
  kEquivalentSection,  // Teq T1 R1 H1 (coated deck only)
  kPerPitch,           // section properties of one pitch
  kPerSheet,           // ... of one sheet
  kPerMetre,           // ... of one metre of width
  kAngles,             // technical data: the angles in degrees
  kTrigonometry,       // ... their functions
  kWorkingWidth,       // ... area and developed width per working width
  kKeysSheetWidth,     // ... the first per-sheet pair of a KEYS sheet
  kSheetWidth,         // ... area and developed width per sheet
  kGrooves,            // ... the groove and the part under the rib
};

// The group's name as a JSON key: "dimensions", "per_pitch", ...
std::string_view group_key(FigureGroup group);
// Whether the group belongs to the technical data (the second page).
bool is_technical_data(FigureGroup group);

// The column of the section properties: full section or 50t section.
enum class SectionColumn : unsigned char { kNone, kFull, kEffective };

// The column's name as a JSON key: "full_section", "effective_50t", "".
std::string_view column_key(SectionColumn column);

// An Fw.d field: w bytes, d decimals.
struct PrintedField {
  int width;
  int decimals;
};

// One figure of the report of a deck whose figures are of type `Figures`.
template <class Figures>
struct Figure {
  std::string_view name;   // unique, as in the code: "IX", "IXE", "IXS", "LSK"
  // The JSON key and CSV column: the name and the unit, "IX_cm4"; the
  // report's moduli, those of the bottom fibre, "ZX_bottom_cm3".
  std::string_view key;
  std::string_view label;  // as the report prints it: "IX", "2-THETA"
  std::string_view unit;   // "mm", "cm2", "cm", "cm4", "cm3", "DEG", "" (a ratio)
  FigureGroup group;
  SectionColumn column;
  PrintedField field;
  Stage stage;     // the evaluation step that finds it
  bool keys_only;  // printed for a KEYS sheet only
  // Not printed by the report: found by find_top_fibre_moduli, and only
  // when f.top.found.
  bool extra;
  float (*get)(const DeckProfile& p, const Figures& f);

  // The report of profile p prints this figure.
  bool applies(const DeckProfile& p) const { return !keys_only || !is_deck(p.kind); }
  // The figure was evaluated for f.
  bool available(const Figures& f) const {
    return f.reached(stage) && (!extra || f.top.found);
  }
  // Its value for p, or 0 when it was not evaluated.
  float value(const DeckProfile& p, const Figures& f) const {
    return available(f) ? get(p, f) : 0.0f;
  }
};

// The figures of each family's report, in report order (a dimension is
// listed once, though both pages print it).
std::span<const Figure<SteelDeckFigures>> steel_figure_table();
std::span<const Figure<CoatedDeckFigures>> coated_figure_table();

template <class Figures>
std::span<const Figure<Figures>> figure_table();
template <>
inline std::span<const Figure<SteelDeckFigures>> figure_table() {
  return steel_figure_table();
}
template <>
inline std::span<const Figure<CoatedDeckFigures>> figure_table() {
  return coated_figure_table();
}

}  // namespace core

#endif  // DECKPROP_CORE_FIGURE_TABLE_H_
