#include "render/draw/deck_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "core/profile_rules.h"
#include "text/profile_words.h"

namespace draw {
namespace {

constexpr double kLargestDrawn = 1e8;  // mm: 100 km, far past any deck
// mm: ten of the drawing's units, as a typed 0.01 is stored (0.0099999998)
constexpr float kThinnestDrawn = 0.01f;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double length(Point a) { return std::hypot(a.x, a.y); }
Point unit(Point a) { return (1 / length(a)) * a; }
Point left_normal(Point u) { return {-u.y, u.x}; }
Point polar(Point c, double r, double a) {
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// A web by its outer mould points, where the faces outside its bends meet;
// `rising` when it goes up from left to right.
struct Web {
  Point lower;  // the underside meets the web's outer face: B2's ends
  Point upper;  // the top face meets the web's groove-side face: B1's ends
  bool rising;
};

// The mid-thickness line through the webs, starting at x_start on the
// level of the first flange and ending at x_end on the level after the
// last web, each vertex rounded with the mid-thickness radius R + t/2.
std::vector<Segment> mid_line(const PlateShape& s, const std::vector<Web>& webs,
                              double x_start, double x_end, double end_level) {
  const double h = s.t / 2;
  // Vertices of the mid-thickness line: each web's mid line meets the mid
  // planes of its flanges.  The web's groove-side face passes through the
  // upper mould point; its outer face, t away, through the lower one.
  std::vector<Point> v;
  const auto mid_vertex = [&](const Web& w, bool upper) {
    const Point u = w.rising ? Point{s.cos2, s.sin2} : Point{-s.cos2, s.sin2};
    // Towards the groove, from the outer face.
    const Point n = w.rising ? left_normal(u) : Point{u.y, -u.x};
    // Along the web, then across half the thickness: the mid line meets the
    // flange's mid plane h from the face at h * tan(TH) along the web.
    if (upper) return w.upper - h * n - (h * s.tan1) * u;
    return w.lower + h * n + (h * s.tan1) * u;
  };
  const Web& first = webs.front();
  const double first_level =
      first.rising ? first.lower.y + h : first.upper.y - h;
  v.push_back({x_start, first_level});
  for (const Web& w : webs) {
    if (w.rising) {
      v.push_back(mid_vertex(w, false));
      v.push_back(mid_vertex(w, true));
    } else {
      v.push_back(mid_vertex(w, true));
      v.push_back(mid_vertex(w, false));
    }
  }
  v.push_back({x_end, end_level});

  // Round every inner vertex: its bend's tangent points lie Rm tan(TH) from
  // it along both runs, its centre Rm from both.
  const double Rm = s.R + h;
  const double k = Rm * s.tan1;
  std::vector<Segment> out;
  Point start = v.front();
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    const Point in = unit(v[i] - v[i - 1]);
    const Point outward = unit(v[i + 1] - v[i]);
    const bool left = cross(in, outward) > 0;
    const Point t0 = v[i] - k * in;
    const Point t1 = v[i] + k * outward;
    const Point towards_centre =
        left ? left_normal(in) : (-1.0) * left_normal(in);
    const Point c = t0 + Rm * towards_centre;
    out.push_back({false, start, t0, {}, 0, 0, 0, false});
    Segment bend{true,
                 t0,
                 t1,
                 c,
                 Rm,
                 std::atan2(t0.y - c.y, t0.x - c.x),
                 std::atan2(t1.y - c.y, t1.x - c.x),
                 left};
    // Unwrap so that a1 - a0 is the signed turn.
    const double two_pi = 2 * M_PI;
    while (left && bend.a1 < bend.a0) bend.a1 += two_pi;
    while (!left && bend.a1 > bend.a0) bend.a1 -= two_pi;
    out.push_back(bend);
    start = t1;
  }
  out.push_back({false, start, v.back(), {}, 0, 0, 0, false});
  return out;
}

// The rectangle of a flat between x0 and x1 whose mid plane is at `level`,
// `half` either side of it.
Quad flat_piece(double x0, double x1, double level, double half) {
  return {{{x0, level - half},
           {x1, level - half},
           {x1, level + half},
           {x0, level + half}}};
}

// The parts that the 50t section leaves out: of each half flange, what lies
// beyond FTE (upper) or FBE (lower) from its outer mould point, and of each
// straight web DW out of its middle.  The end widths F0 and D belong to no
// pitch: the per-sheet figures scale the pitch's, and they are left plain.
std::vector<Quad> uncounted_parts(const PlateShape& s, double H,
                                  const std::vector<Segment>& midline,
                                  const std::vector<Web>& webs) {
  const double half = s.t / 2 - s.coating;  // the counted core
  std::vector<Quad> out;
  // Flats and webs alternate on the mid line: flat, bend, web, bend, flat…
  // The flats are segments 0, 4, 8, …; the webs 2, 6, ….
  for (std::size_t i = 0; i < midline.size(); i += 2) {
    const Segment& g = midline[i];
    if (i % 4 == 2) {
      if (!(s.DW > 0)) continue;
      const Point u = unit(g.to - g.from);
      const Point n = left_normal(u);
      const Point middle = 0.5 * (g.from + g.to);
      const Point a = middle - (s.DW / 2) * u;
      const Point b = middle + (s.DW / 2) * u;
      out.push_back({{a - half * n, b - half * n, b + half * n, a + half * n}});
      continue;
    }
    const std::size_t j = i / 4;  // the flat's number; webs[j] follows it
    const bool upper = g.from.y > H / 2;
    const double counted = upper ? s.FTE : s.FBE;
    const double half_flange = upper ? s.FT : s.FB;
    const auto mould = [&](const Web& w) {
      return upper ? w.upper.x : w.lower.x;
    };
    const double after = j < webs.size() ? mould(webs[j]) : 0;
    const double before = j > 0 ? mould(webs[j - 1]) : 0;
    double x0 = j > 0 ? before + counted : after - half_flange;
    double x1 = j < webs.size() ? after - counted : before + half_flange;
    x0 = std::max(x0, g.from.x);
    x1 = std::min(x1, g.to.x);
    if (x1 > x0) out.push_back(flat_piece(x0, x1, g.from.y, half));
  }
  return out;
}

// The webs of a groove centred at x0: the left one falls into it, the right
// one rises out of it.
Web groove_web(const core::DeckProfile& p, double x0, bool rising) {
  const double side = rising ? 1 : -1;
  return {{x0 + side * static_cast<double>(p.B2) / 2, 0},
          {x0 + side * static_cast<double>(p.B1) / 2, static_cast<double>(p.H)},
          rising};
}

PlateLayout layout(const core::DeckProfile& p, const PlateShape& s,
                   const std::vector<Web>& webs, double x_start, double x_end,
                   double end_level) {
  PlateLayout out;
  out.midline = mid_line(s, webs, x_start, x_end, end_level);
  out.uncounted =
      uncounted_parts(s, static_cast<double>(p.H), out.midline, webs);
  for (const Web& w : webs) {
    out.top_mould.push_back(w.upper);
    out.bottom_mould.push_back(w.lower);
  }
  out.x_min = x_start;
  out.x_max = x_end;
  return out;
}

// What both families' sections store alike.  The core's quantities are
// floats; the drawing works in doubles from them.
template <class Figures>
PlateShape common_shape(const core::DeckProfile& p, const Figures& f) {
  const auto& r = f.section;
  const auto d = [](float v) { return static_cast<double>(v); };
  PlateShape s;
  s.t = d(p.t);
  s.R = d(r.R);
  s.RO = d(r.RO);
  s.sin2 = d(r.SINTH2);
  s.cos2 = d(r.COSTH2);
  s.tan1 = d(r.TANTH);
  s.FT = d(r.FT);
  s.FB = d(r.FB);
  s.FTE = d(r.FTE);
  s.FBE = d(r.FBE);
  s.DW = d(r.DW);
  s.LW = d(r.LW);
  s.YG = d(r.YG);
  s.YGE = d(r.YGE);
  s.CY0 = d(r.CY0);
  s.CY0E = d(f.CY0E);
  s.NW = d(f.working.NW);
  return s;
}

}  // namespace

PlateShape steel_shape(const core::DeckProfile& p,
                       const core::SteelDeckFigures& f) {
  return common_shape(p, f);
}

PlateShape coated_shape(const core::DeckProfile& p,
                        const core::CoatedDeckFigures& f) {
  PlateShape s = common_shape(p, f);
  s.coated = true;
  s.coating = static_cast<double>(f.section.Teq) / 2;
  s.YGE += s.coating;
  return s;
}

std::string drawing_problem(const core::DeckProfile& p, const PlateShape& s) {
  const float dims[] = {p.t, p.W, p.H, p.B0, p.B1, p.B2, p.F0, p.D};
  for (float d : dims) {
    if (!std::isfinite(d)) return "every dimension must be a number";
    if (static_cast<double>(d) > kLargestDrawn)
      return "a dimension beyond 100 km is not drawn";
  }
  // The profile's own rules, as every front-end refuses a profile by.
  const core::RuleBreaches broken = core::check_profile(p);
  if (!broken.empty()) return text::rule_words(*broken.begin());
  // The drawing's numbers have three decimals.
  if (p.t < kThinnestDrawn) {
    return "a plate thinner than 0.01 mm is not drawn";
  }
  if (const std::optional<core::RuleBreach> b =
          core::check_section_shape({s.sin2, s.tan1, s.RO, s.FT, s.FB, s.LW})) {
    return text::rule_words(*b);
  }
  return "";
}

PlateLayout pitch_layout(const core::DeckProfile& p, const PlateShape& s) {
  const double B0 = static_cast<double>(p.B0);
  return layout(p, s, {groove_web(p, 0, false), groove_web(p, 0, true)},
                -B0 / 2, B0 / 2, static_cast<double>(p.H) - s.t / 2);
}

PlateLayout sheet_layout(const core::DeckProfile& p, const PlateShape& s) {
  const int webs_counted = static_cast<int>(s.NW) + 1;
  std::vector<Web> webs;
  double x = 0;
  for (int i = 0; i < webs_counted; ++i) {
    const bool rising = i % 2 == 1;
    webs.push_back(groove_web(p, x, rising));
    if (rising) x += static_cast<double>(p.B0);
  }
  // The last web rises one thickness less: its far flange moves along the
  // web's face towards its other flange.  The plate ends half a flange and
  // D past the last web's far mould point.
  Web& last = webs.back();
  const Point along{last.rising ? s.cos2 : -s.cos2, s.sin2};
  const double shift = s.t / s.sin2;
  double end_level = 0;
  double x_end = 0;
  if (last.rising) {
    last.upper = last.upper - shift * along;
    end_level = last.upper.y - s.t / 2;
    x_end = last.upper.x + s.FT + static_cast<double>(p.D);
  } else {
    last.lower = last.lower + shift * along;
    end_level = last.lower.y + s.t / 2;
    x_end = last.lower.x + s.FB + static_cast<double>(p.D);
  }
  const double B0 = static_cast<double>(p.B0);
  PlateLayout out =
      layout(p, s, webs, -B0 / 2 - static_cast<double>(p.F0), x_end, end_level);
  out.first_pitch = -B0 / 2;
  return out;
}

std::vector<Segment> offset_line(const std::vector<Segment>& midline,
                                 double d) {
  std::vector<Segment> out;
  out.reserve(midline.size());
  for (const Segment& g : midline) {
    Segment o = g;
    if (g.arc) {
      // Left of a left turn is towards the centre.
      o.radius = g.left ? g.radius - d : g.radius + d;
      o.from = polar(g.centre, o.radius, g.a0);
      o.to = polar(g.centre, o.radius, g.a1);
    } else {
      const Point n = left_normal(unit(g.to - g.from));
      o.from = g.from + d * n;
      o.to = g.to + d * n;
    }
    out.push_back(o);
  }
  return out;
}

double strip_area(const std::vector<Segment>& midline, double d) {
  // Twice the signed area by the trapezoid sums over the closed outline: the
  // left face forward, the right face backward.
  double twice = 0;
  const auto add = [&](const Segment& g, bool forward) {
    if (!g.arc) {
      const Point a = forward ? g.from : g.to;
      const Point b = forward ? g.to : g.from;
      twice += cross(a, b);
      return;
    }
    const double a0 = forward ? g.a0 : g.a1;
    const double a1 = forward ? g.a1 : g.a0;
    const double r = g.radius;
    twice +=
        r * r * (a1 - a0) + r * (g.centre.x * (std::sin(a1) - std::sin(a0)) -
                                 g.centre.y * (std::cos(a1) - std::cos(a0)));
  };
  const std::vector<Segment> left = offset_line(midline, d);
  const std::vector<Segment> right = offset_line(midline, -d);
  for (const Segment& g : left) add(g, true);
  twice += cross(left.back().to, right.back().to);
  for (auto it = right.rbegin(); it != right.rend(); ++it) add(*it, false);
  twice += cross(right.front().from, left.front().from);
  return std::abs(twice) / 2;
}

}  // namespace draw
