#include "render/draw/deck_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/figure_table.h"
#include "render/draw/deck_geometry.h"
#include "render/draw/report_text.h"
#include "render/draw/svg_writer.h"
#include "text/encoding.h"
#include "text/labels_drawing.h"

namespace draw {
namespace {

// Japanese first, as the report is; then whatever sans-serif font is there.
constexpr std::string_view kFonts =
    "'Noto Sans CJK JP', 'Noto Sans JP', 'Source Han Sans JP', "
    "'IPAexGothic', 'IPAGothic', 'Hiragino Sans', 'Yu Gothic', Meiryo, "
    "'DejaVu Sans', sans-serif";
constexpr std::string_view kInk = "#303030";    // dimensions and text
constexpr std::string_view kMould = "#808080";  // the outer mould lines

// Paper sizes in mm, multiplied by the scale's denominator to give lengths
// of the drawing.
constexpr double kText = 3.0;       // dimension and title text
constexpr double kSmallText = 2.5;  // legend
constexpr double kArrow = 2.5;      // arrowhead length
constexpr double kLabelEm = 0.6;    // width of a label's character, in ems
constexpr double kLine = 0.18;      // thin lines
constexpr double kCentroidLine = 0.4;
constexpr double kCentroid50tLine = 0.25;
constexpr double kLeft = 24, kRight = 44, kTop = 30, kBelow = 30;
constexpr double kTitleHeight = 40;  // title block, legend and detail
constexpr double kTitleWidth = 180;  // the frame at its narrowest
constexpr double kTitleBlockWidth = 84;
constexpr double kTitleText = 2.6;
// The detail: its side, where it starts right of the title block's left
// edge, and the least thickness it shows the plate with.
constexpr double kDetailSide = 26;
constexpr double kDetailLeft = 150;
constexpr double kDetailThickness = 5;

// The largest paper area the drawing is fitted into, by view (mm).
constexpr double kMaxPaperWidth[] = {180, 260};
constexpr double kMaxPaperHeight = 200;

// The report's text of a dimension, in the report's field (F6.2, F7.2):
// 118 -> "118.00".
std::string dimension_text(std::string_view name, float value) {
  const auto table = core::steel_figure_table();
  const auto f = std::find_if(table.begin(), table.end(),
                              [&](const auto& g) { return g.name == name; });
  if (f == table.end()) return "";
  return field_text(value, f->field.width, f->field.decimals);
}

// A figure in F8.4 as the report prints it: 3.08241 -> "3.0824".
std::string f84(double v) { return field_text(static_cast<float>(v), 8, 4); }

std::string X(double x) { return svg_number(x); }
// SVG's y runs down.
std::string Y(double y) { return svg_number(-y); }

std::string move_to(Point p) { return "M" + X(p.x) + " " + Y(p.y); }
std::string line_to(Point p) { return "L" + X(p.x) + " " + Y(p.y); }

// An arc of the face, forward or backward: a left turn runs
// counter-clockwise in the section's plane, which is SVG's negative sweep.
std::string arc_to(const Segment& g, bool forward) {
  const Point end = forward ? g.to : g.from;
  const bool sweep = forward ? !g.left : g.left;
  const std::string r = svg_number(g.radius);
  return "A" + r + " " + r + " 0 0 " + (sweep ? "1 " : "0 ") + X(end.x) + " " +
         Y(end.y);
}

// The strip between the faces d to the left and d to the right of the mid
// line, as one closed path.
std::string strip_path(const std::vector<Segment>& midline, double d) {
  const std::vector<Segment> left = offset_line(midline, d);
  const std::vector<Segment> right = offset_line(midline, -d);
  std::string path = move_to(left.front().from);
  for (const Segment& g : left) path += g.arc ? arc_to(g, true) : line_to(g.to);
  path += line_to(right.back().to);
  for (auto it = right.rbegin(); it != right.rend(); ++it) {
    path += it->arc ? arc_to(*it, false) : line_to(it->from);
  }
  return path + "Z";
}

std::string quad_path(const Quad& q) {
  return move_to(q.p[0]) + line_to(q.p[1]) + line_to(q.p[2]) + line_to(q.p[3]) +
         "Z";
}

// Writes the drawing of one layout, with lengths in mm and paper sizes
// multiplied by the scale's denominator n.
class Sheet {
 public:
  Sheet(SvgWriter& svg, double n) : svg_(svg), n_(n) {}

  void line(Point a, Point b, std::string_view colour, double width,
            std::string_view dash = "") {
    if (dash.empty()) {
      svg_.element("line", {{"x1", X(a.x)},
                            {"y1", Y(a.y)},
                            {"x2", X(b.x)},
                            {"y2", Y(b.y)},
                            {"stroke", std::string(colour)},
                            {"stroke-width", svg_number(width * n_)}});
    } else {
      svg_.element("line", {{"x1", X(a.x)},
                            {"y1", Y(a.y)},
                            {"x2", X(b.x)},
                            {"y2", Y(b.y)},
                            {"stroke", std::string(colour)},
                            {"stroke-width", svg_number(width * n_)},
                            {"stroke-dasharray", std::string(dash)}});
    }
  }

  void text(Point at, std::string_view s, double size,
            std::string_view anchor = "middle", double rotate = 0) {
    if (rotate != 0) {
      svg_.text_element("text",
                        {{"x", X(at.x)},
                         {"y", Y(at.y)},
                         {"font-size", svg_number(size * n_)},
                         {"text-anchor", std::string(anchor)},
                         {"transform", "rotate(" + svg_number(rotate) + " " +
                                           X(at.x) + " " + Y(at.y) + ")"}},
                        s);
      return;
    }
    svg_.text_element("text",
                      {{"x", X(at.x)},
                       {"y", Y(at.y)},
                       {"font-size", svg_number(size * n_)},
                       {"text-anchor", std::string(anchor)}},
                      s);
  }

  // An arrowhead whose tip is at `tip`, pointing along the unit vector u.
  void arrow(Point tip, Point u) {
    const double l = kArrow * n_;
    const double w = kArrow * n_ / 3.5;
    const Point back{tip.x - l * u.x, tip.y - l * u.y};
    const Point a{back.x - w * u.y, back.y + w * u.x};
    const Point b{back.x + w * u.y, back.y - w * u.x};
    svg_.element("path", {{"d", move_to(tip) + line_to(a) + line_to(b) + "Z"},
                          {"fill", std::string(kInk)}});
  }

  // A horizontal dimension between x0 and x1 on the line y, its extension
  // lines from the heights from0 and from1 of the points measured.
  void horizontal(double x0, double x1, double y, double from0, double from1,
                  const std::string& label) {
    const double over = (y > from0 ? 1.5 : -1.5) * n_;
    line({x0, from0}, {x0, y + over}, kInk, kLine);
    line({x1, from1}, {x1, y + over}, kInk, kLine);
    line({x0, y}, {x1, y}, kInk, kLine);
    arrow({x0, y}, {-1, 0});
    arrow({x1, y}, {1, 0});
    // A label wider than the space between the arrows goes beside them.
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    const double wide = kLabelEm * kText * static_cast<double>(label.size());
    if ((wide + 2 * kArrow) * n_ < hi - lo) {
      text({(x0 + x1) / 2, y + 0.8 * n_}, label, kText);
    } else {
      text({hi + 1.5 * n_, y - kText / 3 * n_}, label, kText, "start");
    }
  }

  // A vertical dimension between y0 and y1 on the line x, its extension
  // lines from x_from.
  void vertical(double y0, double y1, double x, double x_from,
                const std::string& label) {
    const double over = (x < x_from ? -1.5 : 1.5) * n_;
    line({x_from, y0}, {x + over, y0}, kInk, kLine);
    line({x_from, y1}, {x + over, y1}, kInk, kLine);
    line({x, y0}, {x, y1}, kInk, kLine);
    arrow({x, y0}, {0, -1});
    arrow({x, y1}, {0, 1});
    text({x - 0.8 * n_, (y0 + y1) / 2}, label, kText, "middle", -90);
  }

  // A thickness too small for arrows inside: they point at the faces from
  // outside, the value beside them.
  void thickness(double y0, double y1, double x, double x_from,
                 const std::string& label) {
    line({x_from, y0}, {x - 1.5 * n_, y0}, kInk, kLine);
    line({x_from, y1}, {x - 1.5 * n_, y1}, kInk, kLine);
    line({x, y1}, {x, y1 + 2 * kArrow * n_}, kInk, kLine);
    line({x, y0}, {x, y0 - 2 * kArrow * n_}, kInk, kLine);
    arrow({x, y1}, {0, -1});
    arrow({x, y0}, {0, 1});
    text({x - 1.2 * n_, y1 + 2 * kArrow * n_}, label, kText, "end");
  }

  double n() const { return n_; }

 private:
  SvgWriter& svg_;
  double n_;
};

// The drawing's scales: 1, 2, 5, 10, 20, 50, … up to 5e11.
constexpr std::array<double, 36> scale_series() {
  std::array<double, 36> scales{};
  double decade = 1;
  for (std::size_t i = 0; i < scales.size(); i += 3) {
    scales[i] = decade;
    scales[i + 1] = 2 * decade;
    scales[i + 2] = 5 * decade;
    decade *= 10;
  }
  return scales;
}
constexpr std::array<double, 36> kScales = scale_series();

// The first scale of the series that `fits`, or the last.
template <class Fits>
double first_scale(Fits fits) {
  const auto* const n = std::find_if(kScales.begin(), kScales.end(), fits);
  return n == kScales.end() ? kScales.back() : *n;
}

// The scale's denominator: the smallest at which the drawing and its
// margins fit the paper.
double scale_for(double width, double height, View view) {
  const double max_w = kMaxPaperWidth[view == View::kSheet ? 1 : 0];
  return first_scale([&](double n) {
    return width / n + kLeft + kRight <= max_w &&
           height / n + kTop + kBelow + kTitleHeight <= kMaxPaperHeight;
  });
}

// The family's name as the title block gives it.
struct Family {
  std::string_view japanese;  // as the report's title has it
  std::string_view english;
};
constexpr Family kSteel{DECKPROP_STEEL_DECK_PLATE, "steel deck"};
constexpr Family kCoated{DECKPROP_COATED_DECK_PLATE, "coated deck"};

std::string trimmed_utf8(std::span<const char> cp932) {
  std::string_view s(cp932.data(), cp932.size());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) {
    s.remove_suffix(1);
  }
  return text::cp932_to_utf8(s);
}

// The web mould points' construction lines: the outer faces of a bend
// carried on, dashed, to the point where they meet.
void mould_lines(Sheet& sheet, const PlateShape& s, const PlateLayout& l) {
  const double k = s.RO * s.tan1 * 1.4;
  for (std::size_t i = 0; i < l.top_mould.size(); ++i) {
    const Point top = l.top_mould[i];
    const Point bottom = l.bottom_mould[i];
    // Webs alternate: the even ones fall into their groove, whose upper
    // flange lies to their left; the odd ones rise out of it.
    const double side = (i % 2 == 1) ? 1 : -1;
    const Point web_up{side * s.cos2, s.sin2};
    const std::string dash =
        svg_number(0.8 * sheet.n()) + " " + svg_number(0.5 * sheet.n());
    sheet.line(top, {top.x + side * k, top.y}, kMould, kLine, dash);
    sheet.line(top, {top.x - k * web_up.x, top.y - k * web_up.y}, kMould, kLine,
               dash);
    sheet.line(bottom, {bottom.x - side * k, bottom.y}, kMould, kLine, dash);
    sheet.line(bottom, {bottom.x + k * web_up.x, bottom.y + k * web_up.y},
               kMould, kLine, dash);
  }
}

// The plate: the coating allowance round the equivalent steel core, then
// what the 50t section leaves out of the core.
void write_plate(SvgWriter& svg, const PlateShape& s, const PlateLayout& l) {
  if (s.coated) {
    svg.element("path", {{"d", strip_path(l.midline, s.t / 2)},
                         {"fill", std::string(kCoatingColour)}});
    svg.element("path", {{"d", strip_path(l.midline, s.t / 2 - s.coating)},
                         {"fill", std::string(kPlateColour)}});
  } else {
    svg.element("path", {{"d", strip_path(l.midline, s.t / 2)},
                         {"fill", std::string(kPlateColour)}});
  }
  for (const Quad& q : l.uncounted) {
    svg.element("path",
                {{"d", quad_path(q)}, {"fill", std::string(kUncountedColour)}});
  }
}

// One drawing being written: the deck, its layout, the frame and the scale.
struct Frame {
  const core::DeckProfile& p;
  const PlateShape& s;
  const PlateLayout& l;
  View view;
  double n;   // the scale's denominator
  double H;   // the deck's height (mm)
  double vx;  // the frame's left edge
};

// The centroid lines under the plate, past its ends; the full section's
// runs 2 mm further at each end, so that both show where they coincide.
void write_centroids(SvgWriter& svg, Sheet& sheet, const Frame& f) {
  const PlateShape& s = f.s;
  const double n = f.n;
  svg.open("g", {{"id", "centroids"}});
  const double line_to_x = f.l.x_max + 6 * n;
  sheet.line({f.l.x_min - 4 * n, s.YG}, {line_to_x, s.YG}, kCentroidColour,
             kCentroidLine);
  sheet.line({f.l.x_min - 2 * n, s.YGE}, {f.l.x_max + 4 * n, s.YGE},
             kCentroid50tColour, kCentroid50tLine);
  // The higher label above its line, the lower one below.
  const bool full_higher = s.YG >= s.YGE;
  const double above = 1.0 * n;
  const double below = -(kText + 0.4) * n;
  sheet.text({line_to_x + 1 * n, s.YG + (full_higher ? above : below)},
             "CY0 = " + f84(s.CY0) + " cm", kText, "start");
  sheet.text({line_to_x + 1 * n, s.YGE + (full_higher ? below : above)},
             "CY0E = " + f84(s.CY0E) + " cm (50t)", kText, "start");
  svg.close("g");
}

// Dimensions, each at the face it is measured to.
void write_dimensions(SvgWriter& svg, Sheet& sheet, const Frame& f) {
  const core::DeckProfile& p = f.p;
  const PlateLayout& l = f.l;
  const double n = f.n;
  const double H = f.H;
  const auto mm = [](float v) { return static_cast<double>(v); };
  svg.open("g", {{"id", "dimensions"}, {"fill", std::string(kInk)}});
  const double left = l.x_min;
  sheet.vertical(0, H, left - 16 * n, left - 1 * n,
                 "H " + dimension_text("H", p.H));
  sheet.thickness(H - f.s.t, H, left - 5 * n, left - 0.5 * n,
                  "t " + dimension_text("t", p.t));
  // B1 on the top face and B2 on the underside of the first groove, between
  // its webs' outer mould points; B0 over the first pitch.
  const Point b1a = l.top_mould[0], b1b = l.top_mould[1];
  const Point b2a = l.bottom_mould[0], b2b = l.bottom_mould[1];
  sheet.horizontal(b1a.x, b1b.x, H + 7 * n, H, H,
                   "B1 " + dimension_text("B1", p.B1));
  sheet.horizontal(b2a.x, b2b.x, -8 * n, 0, 0,
                   "B2 " + dimension_text("B2", p.B2));
  const double pitch0 =
      f.view == View::kSheet ? l.first_pitch : -mm(p.B0) / 2.0;
  sheet.horizontal(pitch0, pitch0 + mm(p.B0), H + 15 * n, H, H,
                   "B0 " + dimension_text("B0", p.B0));
  if (f.view == View::kSheet) {
    // The end widths on rows of their own, clear of B1 and B2.
    sheet.horizontal(left, left + mm(p.F0), H + 23 * n, H, H,
                     "F " + dimension_text("F0", p.F0));
    const Segment& end = l.midline.back();
    const bool end_up = end.to.y > H / 2;
    const double end_face = end.to.y + (end_up ? f.s.t / 2 : -f.s.t / 2);
    sheet.horizontal(l.x_max - mm(p.D), l.x_max, end_up ? H + 23 * n : -22 * n,
                     end_face, end_face, "D " + dimension_text("D", p.D));
    sheet.horizontal(pitch0, pitch0 + mm(p.W), -15 * n, 0, 0,
                     "W " + dimension_text("W", p.W));
  }
  svg.close("g");
}

// The detail A: the first groove's right-hand upper bend magnified, so
// that the thickness, the bend and the coated deck's coating can be seen.
struct Detail {
  double scale;  // d, for d:1
  Point centre;  // of its view, on the drawing
  double half;   // half the side of its view (mm of the section)
};

Detail detail_of(const PlateShape& s, const PlateLayout& l) {
  // The bend's centre lies RO tan(TH) past B1's mould point along the top
  // face, RO below it; the view is centred between the two, so that it
  // shows the bend and the mould point B1 is measured to.
  const Point mould = l.top_mould[1];
  const Point bend{mould.x + s.RO * s.tan1, mould.y - s.RO};
  Detail d{};
  // d:1, the least of the series at which the plate shows at least
  // kDetailThickness mm thick.
  d.scale = first_scale([&](double m) { return m * s.t >= kDetailThickness; });
  d.half = kDetailSide / 2 / d.scale;
  d.centre = {(mould.x + bend.x) / 2, (mould.y + bend.y) / 2};
  return d;
}

void write_detail(SvgWriter& svg, Sheet& sheet, const Frame& f, double left,
                  double top) {
  const double n = f.n;
  const Detail d = detail_of(f.s, f.l);
  const double side = kDetailSide * n;
  svg.open("g", {{"id", "detail"}, {"fill", std::string(kInk)}});
  sheet.text({left, top - kText * n}, "A  " + svg_number(d.scale) + ":1", kText,
             "start");
  const double box_top = top - (kText + 1.2) * n;
  svg.open(
      "svg",
      {{"x", X(left)},
       {"y", Y(box_top)},
       {"width", svg_number(side)},
       {"height", svg_number(side)},
       {"viewBox", X(d.centre.x - d.half) + " " + Y(d.centre.y + d.half) + " " +
                       svg_number(2 * d.half) + " " + svg_number(2 * d.half)}});
  write_plate(svg, f.s, f.l);
  // Its lines as thin on paper as the drawing's.
  Sheet magnified(svg, 1 / d.scale);
  mould_lines(magnified, f.s, f.l);
  svg.close("svg");
  svg.element("rect", {{"x", X(left)},
                       {"y", Y(box_top)},
                       {"width", svg_number(side)},
                       {"height", svg_number(side)},
                       {"fill", "none"},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", svg_number(kLine * n)}});
  svg.close("g");
}

// Where the detail is taken from, under the plate.
void write_detail_mark(SvgWriter& svg, Sheet& sheet, const Frame& f) {
  const Detail d = detail_of(f.s, f.l);
  const double r = d.half * 1.2;
  svg.element("circle", {{"cx", X(d.centre.x)},
                         {"cy", Y(d.centre.y)},
                         {"r", svg_number(r)},
                         {"fill", "none"},
                         {"stroke", std::string(kInk)},
                         {"stroke-width", svg_number(kLine * f.n)},
                         {"stroke-dasharray", svg_number(0.8 * f.n) + " " +
                                                  svg_number(0.5 * f.n)}});
  sheet.text({d.centre.x + r * 0.75, d.centre.y + r * 0.75}, "A", kText,
             "start");
}

// Title block, legend and detail, under the drawing.
void write_title_block(SvgWriter& svg, Sheet& sheet, const Frame& f,
                       const Family& family) {
  const PlateShape& s = f.s;
  const double n = f.n;
  svg.open("g", {{"id", "title-block"}, {"fill", std::string(kInk)}});
  const double tb_top = -kBelow * n;
  const double tb_left = f.vx + 3 * n;
  const double row = 5.2 * n;
  const std::string name = trimmed_utf8(f.p.name);
  const std::string grade =
      s.coated ? trimmed_utf8(f.p.grade) : std::string("-");
  const std::string kind(core::as_text(f.p.kind));
  // The name and the kind in the words of the report's heading and the
  // dialogue's questions.
  const std::string rows[][2] = {
      {DECKPROP_NAME_SHORT " NAME", name.empty() ? "-" : name},
      {DECKPROP_KIND_SHORT " KIND", kind},
      {"family",
       std::string(family.japanese) + " (" + std::string(family.english) + ")"},
      {DECKPROP_LABEL_GRADE " GRADE", grade},
      {DECKPROP_LABEL_T " t", dimension_text("t", f.p.t) + " mm"},
      {DECKPROP_DRAWING_SCALE " SCALE",
       "1:" + svg_number(n) +
           (f.view == View::kSheet ? "  (sheet)" : "  (1 pitch)")},
  };
  svg.element("rect", {{"x", X(tb_left)},
                       {"y", Y(tb_top)},
                       {"width", svg_number(kTitleBlockWidth * n)},
                       {"height", svg_number(row * 6 + 1.5 * n)},
                       {"fill", "none"},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", svg_number(kLine * 2 * n)}});
  for (int i = 0; i < 6; ++i) {
    const double y = tb_top - row * (i + 1) + 0.8 * n;
    sheet.text({tb_left + 2 * n, y}, rows[i][0], kTitleText, "start");
    sheet.text({tb_left + 24 * n, y}, rows[i][1], kTitleText, "start");
  }
  // Legend.
  const double lg_left = tb_left + (kTitleBlockWidth + 4) * n;
  const auto swatch = [&](int i, std::string_view colour,
                          const std::string& label) {
    const double y = tb_top - row * (i + 1) + 0.8 * n;
    svg.element("rect", {{"x", X(lg_left)},
                         {"y", Y(y + 2.4 * n)},
                         {"width", svg_number(5 * n)},
                         {"height", svg_number(2.4 * n)},
                         {"fill", std::string(colour)}});
    sheet.text({lg_left + 7 * n, y}, label, kSmallText, "start");
  };
  int legend = 0;
  swatch(legend++, kPlateColour,
         s.coated ? DECKPROP_DRAWING_STEEL_CORE " (steel core, T1)"
                  : DECKPROP_DRAWING_STEEL " (steel)");
  if (s.coated) {
    swatch(legend++, kCoatingColour,
           DECKPROP_DRAWING_COATING " (coating, Teq)");
  }
  swatch(legend++, kUncountedColour,
         DECKPROP_DRAWING_NOT_IN_50T " (not in 50t)");
  swatch(legend++, kCentroidColour,
         "CY0 " DECKPROP_FULL_SECTION " (full section)");
  swatch(legend++, kCentroid50tColour, "CY0E " DECKPROP_SECTION_50T " (50t)");
  sheet.text({lg_left, tb_top - row * (legend + 1) + 0.8 * n},
             "B1, B2: outer mould lines (dashed)", kSmallText, "start");
  svg.close("g");
  write_detail(svg, sheet, f, tb_left + kDetailLeft * n, tb_top);
}

Drawing draw(const core::DeckProfile& p, const PlateShape& s,
             const Family& family, View view) {
  Drawing out;
  out.problem = drawing_problem(p, s);
  if (!out.problem.empty()) return out;
  const PlateLayout l =
      view == View::kSheet ? sheet_layout(p, s) : pitch_layout(p, s);
  const double H = static_cast<double>(p.H);
  const double n = scale_for(l.x_max - l.x_min, H, view);

  // The frame, in mm of the section; y up, written negated.
  const double vx = l.x_min - kLeft * n;
  const double vw =
      std::max(l.x_max - l.x_min + (kLeft + kRight) * n, kTitleWidth * n);
  const double top = H + kTop * n;
  const double vh = top + (kBelow + kTitleHeight) * n;

  std::string& svg_text = out.svg;
  svg_text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  SvgWriter svg(svg_text);
  svg.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"version", "1.1"},
                   {"width", svg_number(vw / n) + "mm"},
                   {"height", svg_number(vh / n) + "mm"},
                   {"viewBox", X(vx) + " " + svg_number(-top) + " " +
                                   svg_number(vw) + " " + svg_number(vh)},
                   {"font-family", std::string(kFonts)}});
  const std::string name = trimmed_utf8(p.name);
  svg.text_element("title", {},
                   std::string(family.english) + " " +
                       std::string(core::as_text(p.kind)) +
                       (name.empty() ? "" : " " + name));
  svg.element("rect", {{"x", X(vx)},
                       {"y", svg_number(-top)},
                       {"width", svg_number(vw)},
                       {"height", svg_number(vh)},
                       {"fill", "#ffffff"}});
  Sheet sheet(svg, n);
  const Frame frame{p, s, l, view, n, H, vx};
  write_centroids(svg, sheet, frame);
  write_detail_mark(svg, sheet, frame);
  svg.open("g", {{"id", "plate"}});
  write_plate(svg, s, l);
  svg.close("g");
  svg.open("g", {{"id", "mould-lines"}});
  mould_lines(sheet, s, l);
  svg.close("g");
  write_dimensions(svg, sheet, frame);
  write_title_block(svg, sheet, frame, family);
  svg.close("svg");
  return out;
}

}  // namespace

Drawing draw_steel_deck(const core::DeckProfile& p,
                        const core::SteelDeckFigures& f, View view) {
  if (!f.ok()) return {"", "the computation faults"};
  return draw(p, steel_shape(p, f), kSteel, view);
}

Drawing draw_coated_deck(const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f, View view) {
  if (!f.ok()) return {"", "the computation faults"};
  return draw(p, coated_shape(p, f), kCoated, view);
}

}  // namespace draw
