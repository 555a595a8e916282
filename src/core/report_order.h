// The evaluation of a deck's figures in report order, step by step, shared
// by both decks' evaluations; each deck gives its own formulas.
#ifndef DECKPROP_CORE_REPORT_ORDER_H_
#define DECKPROP_CORE_REPORT_ORDER_H_

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/deck_figures.h"
#include "core/deck_profile.h"
#include "core/extended.h"

namespace core {

// A0E, the 50t area of one pitch (cm2), and CY0E, the 50t centroid height
// (cm): the same formulas for both decks, on the arithmetic X.
template <class X, class Section>
float effective_area(const Section& s) {
  return store(X(s.AE) / 100);
}
template <class X, class Section>
float effective_centroid(const Section& s) {
  return store(X(s.YGE) / 10);
}

// A deck's formulas, in report order, on one arithmetic (Ext or
// UntaggedExt).  Teq is the coated deck's grade allowance; the steel deck's
// section ignores it.
template <class Section>
struct DeckFormulas {
  Section (*section)(const DeckProfile& p, float Teq);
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

// Every step of `formulas` into f, `stage` following them; a fault throws
// FaultError.  Each step's figures are stored only once the whole step has
// been evaluated, so that a fault leaves them zero.
template <class Section>
void evaluate_steps(const DeckProfile& p, float Teq,
                    const DeckFormulas<Section>& formulas,
                    DeckFigures<Section>& f, Stage& stage) {
  stage = Stage::kSection;
  const Section s = formulas.section(p, Teq);
  const float A0E = formulas.effective_area(s);
  const float CY0E = formulas.effective_centroid(s);
  const AnglesInDegrees degrees = formulas.angles_in_degrees(s);
  f.section = s;
  f.A0E = A0E;
  f.CY0E = CY0E;
  f.degrees = degrees;
  stage = Stage::kWorkingWidth;
  const WorkingWidth w = formulas.working_width(p, s);
  f.working = w;
  // Only "KEYS" has two per-sheet results.
  if (!is_deck(p.kind)) {
    stage = Stage::kKeysSheetWidth;
    const KeysSheetWidth k = formulas.keys_sheet_width(p, s, w);
    f.keys = k;
  }
  stage = Stage::kSheetWidth;
  const SheetWidth sheet = formulas.sheet_width(p, s, w);
  f.sheet = sheet;
  stage = Stage::kGrooveSection;
  const GrooveSection g = formulas.groove_section(p);
  f.grooves = g;
}

// The figures of `tagged` (core::Ext) in report order, until the first
// fault, which they hold with the stage it stopped.
template <class Section>
DeckFigures<Section> evaluate_tagged(const DeckProfile& p, float Teq,
                                     const DeckFormulas<Section>& tagged) {
  DeckFigures<Section> f;
  Stage stage = Stage::kSection;
  try {
    evaluate_steps(p, Teq, tagged, f, stage);
  } catch (const FaultError& e) {
    f.fault = e.fault;
    f.stopped_at = stage;
  }
  return f;
}

// Every input of the formulas is finite, as UntaggedExt needs.
inline bool finite_inputs(const DeckProfile& p, float Teq) {
  const float inputs[] = {p.t, p.W, p.H, p.B0, p.B1, p.B2, p.F0, p.D, Teq};
  return std::all_of(std::begin(inputs), std::end(inputs),
                     [](float v) { return std::isfinite(v); });
}

// The figures of evaluate_tagged(p, Teq, tagged), found by `untagged`
// wherever no fault flag is raised: a deck that raises none has no fault,
// and the same operations give the same bits.  Only a deck that raises one
// (or has an input that is not finite) is evaluated again, tagged, to find
// which fault it is and the stage where it stopped.
template <class Section>
DeckFigures<Section> evaluate_in_report_order(
    const DeckProfile& p, float Teq, const DeckFormulas<Section>& untagged,
    const DeckFormulas<Section>& tagged) {
  if (finite_inputs(p, Teq)) {
    DeckFigures<Section> f;
    Stage stage = Stage::kSection;
    const FaultFlagsWatch watch;
    try {
      evaluate_steps(p, Teq, untagged, f, stage);
      if (FaultFlagsWatch::clean()) return f;
    } catch (const FaultError&) {
      // The functions of a float argument are tagged: found again below.
    }
  }
  return evaluate_tagged(p, Teq, tagged);
}

}  // namespace core

#endif  // DECKPROP_CORE_REPORT_ORDER_H_
