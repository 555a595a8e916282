#include "render/draw/deck_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/figure_table.h"
#include "render/draw/deck_geometry.h"
#include "render/draw/label_layout.h"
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
constexpr double kTitleHeight = 50;  // title block, legend and detail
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

// A number as the drawing writes it: the report's field with its leading
// zero, ".80" -> "0.80", "-.50" -> "-0.50".
std::string with_zero(std::string s) {
  if (s.starts_with('.')) return "0" + s;
  if (s.starts_with("-.")) return "-0" + s.substr(1);
  return s;
}

// The report's text of a dimension, in the report's field (F6.2, F7.2):
// 118 -> "118.00".
std::string dimension_text(std::string_view name, float value) {
  const auto table = core::steel_figure_table();
  const auto f = std::find_if(table.begin(), table.end(),
                              [&](const auto& g) { return g.name == name; });
  if (f == table.end()) return "";
  return with_zero(field_text(value, f->field.width, f->field.decimals));
}

// A length in mm with three decimals, as the report's cm with four:
// CY0 4.0480 cm -> "40.480".
std::string mm3(double cm) {
  return with_zero(field_text(static_cast<float>(cm * 10), 9, 3));
}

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
  // `layout` keeps what is drawn for the labels placed later (none for a
  // magnified view, which is a picture of its own).
  Sheet(SvgWriter& svg, double n, LabelLayout* layout = nullptr)
      : svg_(svg), n_(n), layout_(layout) {}

  void line(Point a, Point b, std::string_view colour, double width,
            std::string_view dash = "") {
    if (layout_ != nullptr) layout_->line(a, b, width * n_ / 2);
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
    if (layout_ != nullptr) {
      layout_->box({std::min({tip.x, a.x, b.x}), std::min({tip.y, a.y, b.y}),
                    std::max({tip.x, a.x, b.x}), std::max({tip.y, a.y, b.y})});
    }
  }

  // A text placed later, at the first of `places` clear of everything
  // drawn (write_labels).
  void place_text(std::string s, double size, std::vector<LabelPlace> places) {
    labels_.push_back({std::move(s), size, std::move(places)});
  }

  // The labels, in the order given, each where it is clear of the lines
  // and of the labels before it.
  void write_labels() {
    for (const Pending& p : labels_) {
      const LabelPlace at = layout_ != nullptr
                                ? layout_->place(p.text, p.size * n_, p.places)
                                : p.places.front();
      text(at.at, p.text, p.size, at.anchor, at.rotate);
    }
    labels_.clear();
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
    // Over the line between the arrows; a label wider than the space
    // between them goes beside them, or a row higher.
    const double lo = std::min(x0, x1), hi = std::max(x0, x1);
    const double wide = kLabelEm * kText * static_cast<double>(label.size());
    const double above = y + 1.4 * n_;
    std::vector<LabelPlace> places;
    if ((wide + 2 * kArrow) * n_ < hi - lo) {
      places.push_back({{(x0 + x1) / 2, above}});
    }
    places.push_back({{hi + 1.5 * n_, above}, "start"});
    places.push_back({{lo - 1.5 * n_, above}, "end"});
    places.push_back({{hi + 1.5 * n_, y - (kText + 0.8) * n_}, "start"});
    places.push_back({{lo - 1.5 * n_, y - (kText + 0.8) * n_}, "end"});
    // Then rows further out, above and below the line.
    for (int row = 1; row <= 4; ++row) {
      for (const double side : {1.0, -1.0}) {
        const double y_row =
            side > 0 ? above + row * (kText + 1) * n_
                     : y - (kText + 0.8) * n_ - row * (kText + 1) * n_;
        places.push_back({{(x0 + x1) / 2, y_row}});
        places.push_back({{hi + 1.5 * n_, y_row}, "start"});
        places.push_back({{lo - 1.5 * n_, y_row}, "end"});
      }
    }
    place_text(label, kText, std::move(places));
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
    // Along the line between the arrows, or beyond an end of it.
    const double lo = std::min(y0, y1), hi = std::max(y0, y1);
    const double wide = kLabelEm * kText * static_cast<double>(label.size());
    std::vector<LabelPlace> places;
    if ((wide + 2 * kArrow) * n_ < hi - lo) {
      places.push_back({{x - 1.4 * n_, (y0 + y1) / 2}, "middle", -90});
    }
    places.push_back({{x - 1.4 * n_, hi + 1.5 * n_}, "start", -90});
    places.push_back({{x - 1.4 * n_, lo - 1.5 * n_}, "end", -90});
    places.push_back({{x - 1.5 * n_, hi + 2 * n_}, "end"});
    place_text(label, kText, std::move(places));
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
    const double top = y1 + 2 * kArrow * n_;
    place_text(label, kText,
               {{{x - 1.2 * n_, top}, "end"},
                {{x - 1.2 * n_, top + (kText + 1) * n_}, "end"},
                {{x + 1.2 * n_, top}, "start"},
                {{x - 1.2 * n_, y0 - 2 * kArrow * n_ - kText * n_}, "end"}});
  }

  double n() const { return n_; }
  LabelLayout* layout() const { return layout_; }

 private:
  // (cppcheck does not see the members read through a reference.)
  struct Pending {
    // cppcheck-suppress unusedStructMember
    std::string text;
    // cppcheck-suppress unusedStructMember
    double size;
    // cppcheck-suppress unusedStructMember
    std::vector<LabelPlace> places;
  };
  SvgWriter& svg_;
  double n_;
  LabelLayout* layout_;
  std::vector<Pending> labels_;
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
  const double x = line_to_x + 1 * n;
  const auto places = [&](double y, bool higher) {
    const double first = higher ? above : below;
    const double second = higher ? below : above;
    return std::vector<LabelPlace>{
        {{x, y + first}, "start"},
        {{x, y + second}, "start"},
        {{x, y + first + (higher ? 1 : -1) * (kText + 1) * n}, "start"}};
  };
  sheet.place_text("CY0 = " + mm3(s.CY0) + " mm", kText,
                   places(s.YG, full_higher));
  sheet.place_text("CY0E = " + mm3(s.CY0E) + " mm (50t)", kText,
                   places(s.YGE, !full_higher));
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

// Places for a text round a circle of radius r about c, the box's nearest
// corner on the circle: upper right first, then round it; then as many
// rings further out, each 1.4 text heights beyond the last.
std::vector<LabelPlace> around(Point c, double r0, double size, int rings = 1) {
  std::vector<LabelPlace> places;
  for (int ring = 0; ring < rings; ++ring) {
    const double r = r0 + 1.4 * size * ring;
    constexpr double kDiagonal = 0.7071;
    const std::array<Point, 8> directions = {{{kDiagonal, kDiagonal},
                                              {1, 0},
                                              {kDiagonal, -kDiagonal},
                                              {-kDiagonal, kDiagonal},
                                              {0, 1},
                                              {-1, 0},
                                              {-kDiagonal, -kDiagonal},
                                              {0, -1}}};
    for (const Point u : directions) {
      const std::string_view anchor = u.x > 0.1    ? "start"
                                      : u.x < -0.1 ? "end"
                                                   : "middle";
      const double baseline = u.y > 0.1    ? 0.3 * size
                              : u.y < -0.1 ? -0.95 * size
                                           : -0.35 * size;
      places.push_back({{c.x + r * u.x, c.y + r * u.y + baseline}, anchor});
    }
  }
  return places;
}

// The web's angle, 2-THETA, beside the middle of the groove's rising web.
void write_web_angle(Sheet& sheet, const Frame& f) {
  std::vector<const Segment*> webs;
  for (const Segment& g : f.l.midline) {
    if (!g.arc && std::abs(g.to.y - g.from.y) > f.H / 2) webs.push_back(&g);
  }
  if (webs.empty()) return;
  const Segment& web = *webs[webs.size() > 1 ? 1 : 0];
  const Point mid{(web.from.x + web.to.x) / 2, (web.from.y + web.to.y) / 2};
  const double degrees =
      std::atan2(f.s.sin2, f.s.cos2) * 180 / 3.14159265358979;
  const std::string angle =
      "2-THETA " + with_zero(field_text(static_cast<float>(degrees), 7, 2)) +
      "°";
  const double n = f.n;
  sheet.place_text(angle, kText, around(mid, 2.5 * n, kText * n, 8));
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
  if (sheet.layout() != nullptr) {
    sheet.layout()->box(
        {d.centre.x - r, d.centre.y - r, d.centre.x + r, d.centre.y + r});
  }
  sheet.place_text("A", kText, around(d.centre, r + 0.6 * f.n, kText * f.n, 4));
  // The bend radii, inner and outer, beside the mark of the bend.
  sheet.place_text(
      "R " + with_zero(field_text(static_cast<float>(f.s.R), 7, 2)) + " / " +
          with_zero(field_text(static_cast<float>(f.s.RO), 7, 2)),
      kText, around(d.centre, r + 0.6 * f.n + 4 * f.n, kText * f.n, 8));
}

// Title block, legend and detail, under the drawing.
void write_title_block(SvgWriter& svg, Sheet& sheet, const Frame& f,
                       const Family& family, const TitleBlock& title) {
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
      {DECKPROP_DRAWING_TITLE " TITLE",
       DECKPROP_DRAWING_CROSS_SECTION " cross-section"},
      {DECKPROP_NAME_SHORT " NAME", name.empty() ? "-" : name},
      {DECKPROP_KIND_SHORT " KIND", kind},
      {"family",
       std::string(family.japanese) + " (" + std::string(family.english) + ")"},
      {DECKPROP_LABEL_GRADE " GRADE", grade},
      {DECKPROP_LABEL_T " t", dimension_text("t", f.p.t) + " mm"},
      {DECKPROP_DRAWING_SCALE " SCALE",
       "1:" + svg_number(n) +
           (f.view == View::kSheet ? "  (sheet)" : "  (1 pitch)")},
      {DECKPROP_DRAWING_UNIT " UNIT", "mm"},
      {DECKPROP_DRAWING_DATE " DATE",
       title.date.empty() ? std::string("-") : std::string(title.date)},
  };
  constexpr int kRows = static_cast<int>(std::size(rows));
  svg.element("rect", {{"x", X(tb_left)},
                       {"y", Y(tb_top)},
                       {"width", svg_number(kTitleBlockWidth * n)},
                       {"height", svg_number(row * kRows + 1.5 * n)},
                       {"fill", "none"},
                       {"stroke", std::string(kInk)},
                       {"stroke-width", svg_number(kLine * 2 * n)}});
  for (int i = 0; i < kRows; ++i) {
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

// What the labels must keep clear of besides the lines: the plate (its
// arcs by chords), the frame's edges and the title block's area.
void keep_clear(LabelLayout& layout, const PlateLayout& l, double t, Point low,
                Point high, double title_top) {
  for (const Segment& g : l.midline) {
    if (!g.arc) {
      layout.line(g.from, g.to, t / 2);
      continue;
    }
    constexpr int kChords = 8;
    Point from = g.from;
    for (int i = 1; i <= kChords; ++i) {
      const double a = g.a0 + (g.a1 - g.a0) * i / kChords;
      const Point to{g.centre.x + g.radius * std::cos(a),
                     g.centre.y + g.radius * std::sin(a)};
      layout.line(from, to, t / 2);
      from = to;
    }
  }
  layout.line(low, {high.x, low.y});
  layout.line({high.x, low.y}, high);
  layout.line(high, {low.x, high.y});
  layout.line({low.x, high.y}, low);
  layout.box({low.x, low.y, high.x, title_top});
}

Drawing draw(const core::DeckProfile& p, const PlateShape& s,
             const Family& family, View view, const TitleBlock& title) {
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
  LabelLayout layout(0.4 * n);
  keep_clear(layout, l, s.t, {vx, top - vh}, {vx + vw, top}, -kBelow * n);
  Sheet sheet(svg, n, &layout);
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
  write_web_angle(sheet, frame);
  // The texts once every line is drawn, each clear of the lines and of
  // the texts before it.
  svg.open("g", {{"id", "labels"}, {"fill", std::string(kInk)}});
  sheet.write_labels();
  svg.close("g");
  write_title_block(svg, sheet, frame, family, title);
  svg.close("svg");
  return out;
}

}  // namespace

Drawing draw_steel_deck(const core::DeckProfile& p,
                        const core::SteelDeckFigures& f, View view,
                        const TitleBlock& title) {
  if (!f.ok()) return {"", "the computation faults"};
  return draw(p, steel_shape(p, f), kSteel, view, title);
}

Drawing draw_coated_deck(const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f, View view,
                         const TitleBlock& title) {
  if (!f.ok()) return {"", "the computation faults"};
  return draw(p, coated_shape(p, f), kCoated, view, title);
}

}  // namespace draw
