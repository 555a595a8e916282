// The plate of a deck as the computation sees it, laid out in the plane of
// its cross-section: y up from the underside, x across the deck, in mm.
//
// The plate is a strip of constant thickness round a mid-thickness line of
// flats, webs and circular bends.  Every length comes from the section
// results the figures were computed with (the bend radii, the web's slope
// TH2, the half flanges, the counted widths of the 50t section), so that
// what the drawing shows is what the figures describe: the drawn strip's
// area is the computation's area AH, half a pitch at a time.
#ifndef DECKPROP_RENDER_DRAW_DECK_GEOMETRY_H_
#define DECKPROP_RENDER_DRAW_DECK_GEOMETRY_H_

#include <string>
#include <vector>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"

namespace draw {

// A point of the cross-section (mm).
struct Point {
  double x = 0;
  double y = 0;
};

// What the drawing needs of one computation.  Lengths in mm.
struct PlateShape {
  bool coated = false;
  double t = 0;     // nominal thickness
  double R = 0;     // inner bend radius (the core's is R + coating)
  double RO = 0;    // outer bend radius
  double sin2 = 0;  // SINTH2: the web's slope
  double cos2 = 0;  // COSTH2
  double tan1 = 0;  // TANTH: tan of half the bend angle
  double FT = 0;    // half upper flange, to the outer mould lines
  double FB = 0;    // half lower flange
  double FTE = 0;   // counted by the 50t section, from the mould point
  double FBE = 0;
  double DW = 0;       // web length not counted, from the web's middle
  double LW = 0;       // straight web length at mid-thickness
  double coating = 0;  // allowance on each face (Teq / 2); 0 for steel
  double YG = 0;       // full section's centroid above the nominal underside
  double YGE = 0;      // 50t centroid above the nominal underside
  double CY0 = 0;      // as stored (cm), for the labels
  double CY0E = 0;
  double NW = 0;  // pitch count of the per-sheet figures
};

// The shape of the steel deck p, whose figures f were evaluated without a
// fault.
PlateShape steel_shape(const core::DeckProfile& p,
                       const core::SteelDeckFigures& f);
// The same for the coated deck: the equivalent steel core lies Teq / 2
// inside each face; its 50t centroid (CY0E) is measured from the core's
// underside, as the computation measures it, and drawn from there.
PlateShape coated_shape(const core::DeckProfile& p,
                        const core::CoatedDeckFigures& f);

// One piece of the mid-thickness line: a straight run from `from` to `to`,
// or a bend round `centre` of mid radius `radius` from angle a0 to a1
// (radians, counter-clockwise positive), turning left when `left` is set.
struct Segment {
  bool arc = false;
  Point from, to;
  Point centre;
  double radius = 0;
  double a0 = 0, a1 = 0;
  bool left = false;
};

// A quadrilateral of the plate, corners in order round it.
struct Quad {
  Point p[4];
};

// The plate laid out: its mid-thickness line from left to right, the parts
// that the 50t section leaves out, and the outer mould points that B1 and
// B2 are measured between.
struct PlateLayout {
  std::vector<Segment> midline;
  std::vector<Quad> uncounted;
  std::vector<Point> top_mould;     // B1: top face meets the groove's web face
  std::vector<Point> bottom_mould;  // B2: underside meets the web's outer face
  double x_min = 0, x_max = 0;      // the ends of the plate
  double first_pitch = 0;           // x of the sheet's first full pitch
};

// Why a shape cannot be drawn, or "" when it can: a dimension that is not
// finite or not positive, bends that do not fit their flanges or web, or a
// profile too large to draw.
std::string drawing_problem(const core::DeckProfile& p, const PlateShape& s);

// One pitch, the groove in the middle: x from -B0/2 to B0/2.
PlateLayout pitch_layout(const core::DeckProfile& p, const PlateShape& s);
// The whole sheet as the per-sheet width LS counts it: NW + 1 webs (three
// pitches of a DECK, seven and a half of a KEYS sheet), the end width F0
// before the first and D after the last, and the last web rising H - t, one
// thickness less, so that the next sheet's edge laps over it.
PlateLayout sheet_layout(const core::DeckProfile& p, const PlateShape& s);

// A face of the strip: the mid-thickness line offset by d to its left
// (d = s.t / 2 is the upper face of a flat run from left to right).
std::vector<Segment> offset_line(const std::vector<Segment>& midline, double d);

// The area enclosed between the faces at offsets +d and -d, worked out
// from the segments exactly (flats and webs as trapezoids, bends as annular
// sectors): the check that a layout is a strip of thickness 2d.
double strip_area(const std::vector<Segment>& midline, double d);

}  // namespace draw

#endif  // DECKPROP_RENDER_DRAW_DECK_GEOMETRY_H_
