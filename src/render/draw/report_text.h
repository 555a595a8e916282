// Texts the front-ends that show a deck write as the report and the
// dialogue write them: a figure in its Fw.d field, a computation's fault.
#ifndef DECKPROP_RENDER_DRAW_REPORT_TEXT_H_
#define DECKPROP_RENDER_DRAW_REPORT_TEXT_H_

#include <string>

#include "core/extended.h"

namespace draw {

// The code and words the dialogue reports for a computation's fault:
//   kDivideByZero -> "M6103 floating-point error: divide by 0"
//   kAsinDomain   -> "M6201 asin: DOMAIN error"
//   kNone         -> ""
std::string fault_text(core::Fault fault);

// v in Fw.d as the report prints it (text::format_fixed), without the
// field's leading blanks:
//   0.85120 in F8.5 -> ".85120"     118 in F6.2 -> "118.00"
std::string field_text(float v, int w, int d);

}  // namespace draw

#endif  // DECKPROP_RENDER_DRAW_REPORT_TEXT_H_
