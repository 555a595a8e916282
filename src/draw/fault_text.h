// The words for a computation's fault, as the dialogue reports it, for the
// front-ends that show a deck.
#ifndef DECKPROP_DRAW_FAULT_TEXT_H_
#define DECKPROP_DRAW_FAULT_TEXT_H_

#include <string>

#include "core/extended.h"

namespace draw {

// The code and words the dialogue reports for a computation's fault:
//   kDivideByZero -> "M6103 floating-point error: divide by 0"
//   kAsinDomain   -> "M6201 asin: DOMAIN error"
//   kNone         -> ""
std::string fault_text(core::Fault fault);

}  // namespace draw

#endif  // DECKPROP_DRAW_FAULT_TEXT_H_
