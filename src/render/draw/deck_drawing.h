// The drawing of a deck's cross-section as an SVG document: one pitch, or
// the whole sheet, to scale, with its dimensions, the centroid lines of the
// full and the 50t section, the parts the 50t section leaves out, and a
// title block.
#ifndef DECKPROP_RENDER_DRAW_DECK_DRAWING_H_
#define DECKPROP_RENDER_DRAW_DECK_DRAWING_H_

#include <string>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"

namespace draw {

// The view drawn.
enum class View : unsigned char {
  kPitch,  // one pitch, the groove in the middle
  kSheet,  // the sheet as the per-sheet figures count it, with F0 and D
};

// An SVG document, or why none was drawn.
struct Drawing {
  std::string svg;      // empty when `problem` is set
  std::string problem;  // one line, no full stop
};

// The colours of the drawing, which the browser tests look for.
inline constexpr std::string_view kPlateColour = "#1f4e79";        // counted
inline constexpr std::string_view kUncountedColour = "#9cc3e6";    // not by 50t
inline constexpr std::string_view kCoatingColour = "#e08a1e";      // allowance
inline constexpr std::string_view kCentroidColour = "#d01010";     // CY0
inline constexpr std::string_view kCentroid50tColour = "#10a010";  // CY0E

// What the title block says besides the deck: the date (as given, "" for
// none: the front-end chooses, today by default).
struct TitleBlock {
  std::string_view date;
};

// The drawing of the steel deck p with its figures f.  A faulted
// evaluation, or a profile whose bends do not fit, gives a problem.
Drawing draw_steel_deck(const core::DeckProfile& p,
                        const core::SteelDeckFigures& f, View view,
                        const TitleBlock& title = {});
// The same for the coated deck; `grade` as typed.
Drawing draw_coated_deck(const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f, View view,
                         const TitleBlock& title = {});

}  // namespace draw

#endif  // DECKPROP_RENDER_DRAW_DECK_DRAWING_H_
