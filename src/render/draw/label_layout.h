// Where a drawing's texts go: each at the first of its places that meets no
// line drawn and no text placed before it, as drawing standards move a
// dimension's text beside its lines when it does not fit between them.
// Lengths are those of the drawing (mm of the section, y up); a text's box
// is estimated from its characters (Latin ones 0.62 em wide, others 1 em)
// and the font's ascent and descent, a little larger than any font the
// drawing names draws it.
#ifndef DECKPROP_RENDER_DRAW_LABEL_LAYOUT_H_
#define DECKPROP_RENDER_DRAW_LABEL_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "render/draw/deck_geometry.h"

namespace draw {

// One place a text may take: its anchor point, SVG's text-anchor, and the
// rotation (0, or -90: reading upwards).
struct LabelPlace {
  Point at;
  std::string_view anchor = "middle";  // "start", "middle" or "end"
  double rotate = 0;
};

// A box of the drawing, x0 < x1, y0 < y1.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The box a text of `size` (its font size in lengths of the drawing) takes
// at `place`.
Box text_box(std::string_view utf8, double size, const LabelPlace& place);

class LabelLayout {
 public:
  // Lines are kept apart from texts by `clearance` (a length of the drawing).
  explicit LabelLayout(double clearance) : clearance_(clearance) {}

  // Something drawn that a text must not meet: a line `half_width` either
  // side of a to b, or a box.
  void line(Point a, Point b, double half_width = 0);
  void box(const Box& b);

  // The first of `places` where the text is clear of everything so far, or
  // the first of them when none is; the text's box is kept from then on.
  LabelPlace place(std::string_view utf8, double size,
                   const std::vector<LabelPlace>& places);

  // Whether a text at `place` would be clear of everything so far.
  bool clear(std::string_view utf8, double size, const LabelPlace& place) const;

 private:
  struct Line {
    Point a, b;
    double half_width;
  };
  double clearance_;
  std::vector<Line> lines_;
  std::vector<Box> boxes_;
};

}  // namespace draw

#endif  // DECKPROP_RENDER_DRAW_LABEL_LAYOUT_H_
