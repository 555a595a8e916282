#include "render/dxf/deck_dxf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/figure_table.h"
#include "render/draw/deck_geometry.h"
#include "render/draw/report_text.h"
#include "render/dxf/dxf_writer.h"
#include "text/encoding.h"
#include "text/labels_drawing.h"
#include "text/labels_report.h"

namespace dxf {
namespace {

using draw::PlateLayout;
using draw::PlateShape;
using draw::Point;
using draw::Segment;

// clang-format off
constexpr std::array<Layer, 6> kLayers = {{
    {kPlateLayer,     5},  // blue
    {kCoreLayer,      4},  // cyan
    {kUncountedLayer, 8},  // grey
    {kCentroidLayer,  1},  // red
    {kDimensionLayer, 7},  // ink
    {kTextLayer,      7},
}};
// clang-format on

constexpr double kDegrees = 180 / std::numbers::pi;

// A dimension as the report prints it: "H 75.00".
std::string dimension_text(std::string_view name, float value) {
  const auto table = core::steel_figure_table();
  const auto f = std::find_if(table.begin(), table.end(),
                              [&](const auto& g) { return g.name == name; });
  if (f == table.end()) return "";
  return draw::field_text(value, f->field.width, f->field.decimals);
}

// The arc of a face as DXF draws it, counter-clockwise: a left turn runs
// from a0 to a1, a right turn from a1 to a0.
void face_arc(DxfWriter& dxf, std::string_view layer, const Segment& g) {
  const double a0 = (g.left ? g.a0 : g.a1) * kDegrees;
  const double a1 = (g.left ? g.a1 : g.a0) * kDegrees;
  dxf.arc(layer, g.centre, g.radius, a0, a1);
}

// The strip d either side of the mid line: both faces and the ends.
void strip(DxfWriter& dxf, std::string_view layer,
           const std::vector<Segment>& midline, double d) {
  const std::vector<Segment> left = draw::offset_line(midline, d);
  const std::vector<Segment> right = draw::offset_line(midline, -d);
  for (const std::vector<Segment>* face : {&left, &right}) {
    for (const Segment& g : *face) {
      if (g.arc) {
        face_arc(dxf, layer, g);
      } else {
        dxf.line(layer, g.from, g.to);
      }
    }
  }
  dxf.line(layer, left.front().from, right.front().from);
  dxf.line(layer, left.back().to, right.back().to);
}

// Dimensions drawn as CAD draws them: extension lines from the measured
// points, the dimension line with oblique ticks, its text above it.
struct Dimensions {
  DxfWriter& dxf;
  double h;  // text height; ticks and gaps scale with it

  void tick(Point at) {
    const double k = h / 2;
    dxf.line(kDimensionLayer, {at.x - k, at.y - k}, {at.x + k, at.y + k});
  }
  // From x0 to x1 on the line y = at, its extension lines from y0 and y1.
  void horizontal(double x0, double x1, double at, double y0, double y1,
                  const std::string& label) {
    const double over = at > y0 ? h / 2 : -h / 2;
    dxf.line(kDimensionLayer, {x0, y0}, {x0, at + over});
    dxf.line(kDimensionLayer, {x1, y1}, {x1, at + over});
    dxf.line(kDimensionLayer, {x0, at}, {x1, at});
    tick({x0, at});
    tick({x1, at});
    dxf.text(kDimensionLayer, {(x0 + x1) / 2, at + h / 2}, h, label,
             Align::kCentre);
  }
  // From y0 to y1 on the line x = at, its extension lines from x_from.
  void vertical(double y0, double y1, double at, double x_from,
                const std::string& label) {
    const double over = at < x_from ? -h / 2 : h / 2;
    dxf.line(kDimensionLayer, {x_from, y0}, {at + over, y0});
    dxf.line(kDimensionLayer, {x_from, y1}, {at + over, y1});
    dxf.line(kDimensionLayer, {at, y0}, {at, y1});
    tick({at, y0});
    tick({at, y1});
    dxf.text(kDimensionLayer, {at - h / 2, (y0 + y1) / 2}, h, label,
             Align::kCentre, 90);
  }
};

struct Family {
  std::string_view japanese;
  std::string_view english;
};
constexpr Family kSteel{DECKPROP_STEEL_DECK_PLATE, "steel deck"};
constexpr Family kCoated{DECKPROP_COATED_DECK_PLATE, "coated deck"};

std::string trimmed_utf8(std::span<const char> cp932) {
  std::string_view s(cp932.data(), cp932.size());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
    s.remove_suffix(1);
  return text::cp932_to_utf8(s);
}

DxfDrawing drawing(const core::DeckProfile& p, const PlateShape& s,
                   const Family& family, draw::View view) {
  DxfDrawing out;
  out.problem = draw::drawing_problem(p, s);
  if (!out.problem.empty()) return out;
  const PlateLayout l = view == draw::View::kSheet ? draw::sheet_layout(p, s)
                                                   : draw::pitch_layout(p, s);
  const double H = static_cast<double>(p.H);
  // Texts a sixtieth of the pitch or the height, whichever is more, in
  // either view, as a 1:n plot of the pitch prints 2.5 mm on 150 mm.
  const double h = std::max(static_cast<double>(p.B0), H) / 60;
  DxfWriter dxf(kLayers);

  strip(dxf, kPlateLayer, l.midline, s.t / 2);
  if (s.coated) strip(dxf, kCoreLayer, l.midline, s.t / 2 - s.coating);
  for (const draw::Quad& q : l.uncounted) {
    dxf.closed_polyline(kUncountedLayer, q.p);
  }

  // The centroid lines across the plate and past its ends, labelled at
  // their right ends.
  const double reach = 2 * h;
  dxf.line(kCentroidLayer, {l.x_min - reach, s.YG},
           {l.x_max + 3 * reach, s.YG});
  dxf.line(kCentroidLayer, {l.x_min - reach, s.YGE},
           {l.x_max + 3 * reach, s.YGE});
  const bool full_higher = s.YG >= s.YGE;
  const double above = h / 2;
  const double below = -1.5 * h;
  const auto f84 = [](double v) {
    return draw::field_text(static_cast<float>(v), 8, 4);
  };
  dxf.text(kTextLayer,
           {l.x_max + 3 * reach + h, s.YG + (full_higher ? above : below)}, h,
           "CY0 = " + f84(s.CY0) + " cm " DECKPROP_FULL_SECTION);
  dxf.text(kTextLayer,
           {l.x_max + 3 * reach + h, s.YGE + (full_higher ? below : above)}, h,
           "CY0E = " + f84(s.CY0E) + " cm " DECKPROP_SECTION_50T);

  Dimensions dim{dxf, h};
  const auto mm = [](float v) { return static_cast<double>(v); };
  dim.vertical(0, H, l.x_min - 4 * h, l.x_min - h / 2,
               "H " + dimension_text("H", p.H));
  const Point b1a = l.top_mould[0], b1b = l.top_mould[1];
  const Point b2a = l.bottom_mould[0], b2b = l.bottom_mould[1];
  dim.horizontal(b1a.x, b1b.x, H + 2 * h, H, H,
                 "B1 " + dimension_text("B1", p.B1));
  dim.horizontal(b2a.x, b2b.x, -2.5 * h, 0, 0,
                 "B2 " + dimension_text("B2", p.B2));
  const double pitch0 =
      view == draw::View::kSheet ? l.first_pitch : -mm(p.B0) / 2.0;
  dim.horizontal(pitch0, pitch0 + mm(p.B0), H + 4.5 * h, H, H,
                 "B0 " + dimension_text("B0", p.B0));
  if (view == draw::View::kSheet) {
    dim.horizontal(l.x_min, l.x_min + mm(p.F0), H + 7 * h, H, H,
                   "F " + dimension_text("F0", p.F0));
    const Segment& end = l.midline.back();
    const bool end_up = end.to.y > H / 2;
    const double end_face = end.to.y + (end_up ? s.t / 2 : -s.t / 2);
    dim.horizontal(l.x_max - mm(p.D), l.x_max, end_up ? H + 7 * h : -7 * h,
                   end_face, end_face, "D " + dimension_text("D", p.D));
    dim.horizontal(pitch0, pitch0 + mm(p.W), -5 * h, 0, 0,
                   "W " + dimension_text("W", p.W));
  }

  // The title: the family, the name and kind, the grade and thickness.
  const std::string name = trimmed_utf8(p.name);
  const std::string grade = s.coated ? trimmed_utf8(p.grade) : "-";
  const std::string rows[] = {
      std::string(family.japanese) + " (" + std::string(family.english) + ")",
      DECKPROP_NAME_SHORT " NAME  " + (name.empty() ? "-" : name),
      DECKPROP_KIND_SHORT " KIND  " + std::string(core::as_text(p.kind)),
      DECKPROP_LABEL_GRADE " GRADE  " + grade,
      DECKPROP_LABEL_T " t  " + dimension_text("t", p.t) + " mm",
      view == draw::View::kSheet ? "1:1 (sheet, mm)" : "1:1 (1 pitch, mm)",
  };
  double y = -10 * h;
  for (const std::string& row : rows) {
    dxf.text(kTextLayer, {l.x_min, y}, h, row);
    y -= 1.6 * h;
  }
  out.dxf = dxf.finish();
  return out;
}

}  // namespace

DxfDrawing dxf_steel_deck(const core::DeckProfile& p,
                          const core::SteelDeckFigures& f, draw::View view) {
  if (!f.ok()) return {"", "the computation faults"};
  return drawing(p, draw::steel_shape(p, f), kSteel, view);
}

DxfDrawing dxf_coated_deck(const core::DeckProfile& p,
                           const core::CoatedDeckFigures& f, draw::View view) {
  if (!f.ok()) return {"", "the computation faults"};
  return drawing(p, draw::coated_shape(p, f), kCoated, view);
}

}  // namespace dxf
