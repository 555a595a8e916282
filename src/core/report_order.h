// The evaluation of a deck's figures in report order, step by step, shared
// by both decks' evaluations; each deck gives its own formulas.
#ifndef DECKPROP_CORE_REPORT_ORDER_H_
#define DECKPROP_CORE_REPORT_ORDER_H_

#include "core/deck_figures.h"
#include "core/deck_profile.h"
#include "core/extended.h"

namespace core {

// A0E, the 50t area of one pitch (cm2), and CY0E, the 50t centroid height
// (cm): the same formulas for both decks.
template <class Section>
float effective_area(const Section& s) {
  return store(Ext(s.AE) / 100);
}
template <class Section>
float effective_centroid(const Section& s) {
  return store(Ext(s.YGE) / 10);
}

// A deck's formulas for the figures its report finds after the section.
template <class Section>
struct LateFormulas {
  float (*effective_area)(const Section& s);      // A0E
  float (*effective_centroid)(const Section& s);  // CY0E
  AnglesInDegrees (*angles_in_degrees)(const Section& s);
  WorkingWidth (*working_width)(const DeckProfile& p, const Section& s);
  KeysSheetWidth (*keys_sheet_width)(const DeckProfile& p, const Section& s,
                                     const WorkingWidth& w);
  SheetWidth (*sheet_width)(const DeckProfile& p, const Section& s,
                            const WorkingWidth& w);
  GrooveSection (*groove_section)(const DeckProfile& p);
};

// The section from `compute` (which throws FaultError), then the late
// figures in report order, until the first fault.  Each step's figures are
// stored only once the whole step has been evaluated, so that a fault
// leaves them zero.
template <class Section, class Compute>
DeckFigures<Section> evaluate_in_report_order(
    const DeckProfile& p, Compute compute, const LateFormulas<Section>& late) {
  DeckFigures<Section> f;
  Stage stage = Stage::kSection;
  try {
    const Section s = compute();
    const float A0E = late.effective_area(s);
    const float CY0E = late.effective_centroid(s);
    const AnglesInDegrees degrees = late.angles_in_degrees(s);
    f.section = s;
    f.A0E = A0E;
    f.CY0E = CY0E;
    f.degrees = degrees;
    stage = Stage::kWorkingWidth;
    const WorkingWidth w = late.working_width(p, s);
    f.working = w;
    // Only "KEYS" has two per-sheet results.
    if (!is_deck(p.kind)) {
      stage = Stage::kKeysSheetWidth;
      const KeysSheetWidth k = late.keys_sheet_width(p, s, w);
      f.keys = k;
    }
    stage = Stage::kSheetWidth;
    const SheetWidth sheet = late.sheet_width(p, s, w);
    f.sheet = sheet;
    stage = Stage::kGrooveSection;
    const GrooveSection g = late.groove_section(p);
    f.grooves = g;
  } catch (const FaultError& e) {
    f.fault = e.fault;
    f.stopped_at = stage;
  }
  return f;
}

}  // namespace core

#endif  // DECKPROP_CORE_REPORT_ORDER_H_
