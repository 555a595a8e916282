// Every figure a deck's report shows: the section results, then the figures
// found after them in report order, and how far the evaluation got.
#ifndef DECKPROP_CORE_DECK_FIGURES_H_
#define DECKPROP_CORE_DECK_FIGURES_H_

#include "core/extended.h"

namespace core {

// ALPHA, BETA, TH2 and TH in degrees, converted in this order.
struct AnglesInDegrees {
  float ALPHA;
  float BETA;
  float TH2;  // printed as 2-THETA
  float TH;   // printed as THETA
};

// Per working width: three pitches of developed length for DECK, seven for
// KEYS, whatever W and B0 are.  NW is the pitch count that the per-sheet
// figures go on with.
struct WorkingWidth {
  float NW;   // 5 (DECK) or 14 (KEYS)
  float LWD;  // developed width (mm)
  float AW;   // cross-section area (cm2)
};

// The first per-sheet figures of a KEYS deck: NW pitches of the developed
// length LHK and the end width D at both ends.
struct KeysSheetWidth {
  float LHK;  // developed length of one pitch with the web measured whole
  float LSK;  // developed width (mm)
  float ASK;  // cross-section area (cm2)
};

// The per-sheet figures of both kinds.
struct SheetWidth {
  float CB;  // bend deduction of the two corners of one web (mm)
  float LS;  // developed width (mm)
  float AS;  // cross-section area (cm2)
};

// The groove and the part under the rib, as trapezoids between the plate's
// mid-planes, and each area over the pitch.
struct GrooveSection {
  float A1;  // groove area (cm2)
  float A2;  // area under the rib (cm2)
  float X1;  // A1 over the pitch (cm)
  float X2;  // A2 over the pitch (cm)
};

// The section moduli of the top fibre, which the report does not print: its
// ZX figures are those of the bottom fibre (IX over the centroid's height
// above the lower face).  Each is measured to the face opposite its bottom
// counterpart's, from the same datum: for the coated deck the full
// section's centroid height (CY0) is taken from the nominal, coated
// underside and the 50t one's (CY0E) from the steel core's underside, so
// the full section's top face is the nominal one (height H) and the 50t
// section's the core's (height H1).  Found by find_top_fibre_moduli
// (core/top_fibre.h), never by the evaluations.
struct TopFibreModuli {
  float YT;    // depth of the full section's centroid below its top face (mm)
  float CT;    // the same in cm
  float YTE;   // ... of the 50t section's centroid (mm)
  float ZX;    // top-fibre modulus of one pitch (cm3)
  float ZXS;   // per sheet (cm3)
  float ZXM;   // per metre (cm3)
  float ZXE;   // 50t section, one pitch (cm3)
  float ZXSE;  // 50t, per sheet (cm3)
  float ZXME;  // 50t, per metre (cm3)
  Fault fault;  // kNone once found; their first fault otherwise
  bool found;   // found without a fault
};

// The steps of an evaluation, in report order.  The report's first page and
// its second up to the working width need only kSection; each later step
// prints its own records.
enum class Stage : unsigned char {
  kSection,         // the section results, A0E, CY0E and the angles
  kWorkingWidth,    // AW, LWD
  kKeysSheetWidth,  // ASK, LSK (KEYS only)
  kSheetWidth,      // AS, LS
  kGrooveSection,   // A1, X1, A2, X2
  kDone,
};

// All the figures of one deck.  `Section` is SteelSectionResults or
// CoatedSectionResults.  When `fault` is not kNone, the figures of the
// stages before `stopped_at` are evaluated and the rest are zero.
template <class Section>
struct DeckFigures {
  Section section{};
  float A0E = 0;   // 50t area of one pitch (cm2)
  float CY0E = 0;  // 50t centroid height (cm)
  AnglesInDegrees degrees{};
  WorkingWidth working{};
  KeysSheetWidth keys{};  // KEYS only
  SheetWidth sheet{};
  GrooveSection grooves{};
  TopFibreModuli top{};        // zero until find_top_fibre_moduli
  Fault fault = Fault::kNone;  // the first fault met
  Stage stopped_at = Stage::kDone;

  bool ok() const { return fault == Fault::kNone; }
  // The figures of `stage` are evaluated.
  bool reached(Stage stage) const { return stage < stopped_at; }
};

}  // namespace core

#endif  // DECKPROP_CORE_DECK_FIGURES_H_
