// The top fibre's section moduli of a deck whose section was evaluated.
#ifndef DECKPROP_CORE_TOP_FIBRE_H_
#define DECKPROP_CORE_TOP_FIBRE_H_

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"

namespace core {

// Fills f.top from the evaluated section (f.reached(Stage::kSection)), each
// modulus worked out as the report's bottom-fibre one is, with the depth
// below the top face in place of the height above the lower face.  A fault
// (a centroid on the top face: division by zero) leaves f.top.found false
// and names the fault in f.top.fault; the evaluation's figures and fault
// stay as they are.  Does nothing when the section was not evaluated.
void find_top_fibre_moduli(const DeckProfile& p, SteelDeckFigures& f);
void find_top_fibre_moduli(const DeckProfile& p, CoatedDeckFigures& f);

}  // namespace core

#endif  // DECKPROP_CORE_TOP_FIBRE_H_
