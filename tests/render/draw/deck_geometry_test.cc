#include "render/draw/deck_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/coated_section.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "render/draw/test_profiles.h"

namespace draw {
namespace {

using draw_test::kProfiles;
using draw_test::profile;

double quad_area(const Quad& q) {
  double twice = 0;
  for (int i = 0; i < 4; ++i) {
    const Point a = q.p[i];
    const Point b = q.p[(i + 1) % 4];
    twice += a.x * b.y - a.y * b.x;
  }
  return std::abs(twice) / 2;
}

// The web's slope and the lower bend's centre, worked out here from the
// typed dimensions alone: the line from B2's mould point on the underside to
// B1's on the top face crosses the plate, t thick, at the angle
// asin(t / its length), and the bend of outer radius 2t touches the
// underside and the web's outer face.
struct Expected {
  double th2;
  Point lower_centre;  // right-hand lower bend of the groove
  Point upper_centre;  // right-hand upper bend
};
Expected expected(const draw_test::Dimensions& d) {
  const double t = d.t, H = d.H;
  const double C = (d.B1 - d.B2) / 2;
  const double th2 =
      M_PI / 2 - std::atan(C / H) - std::asin(t / std::sqrt(H * H + C * C));
  const double RO = 2 * t;
  const double k = RO * std::tan(th2 / 2);
  return {th2, {d.B2 / 2.0 - k, RO}, {d.B1 / 2.0 + k, H - RO}};
}

TEST(PitchLayout, BendsWhereTheTypedDimensionsPutThem) {
  for (const auto& d : kProfiles) {
    SCOPED_TRACE(d.what);
    const core::DeckProfile p = profile(d);
    const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    ASSERT_TRUE(f.ok());
    const PlateLayout l = pitch_layout(p, steel_shape(p, f));
    ASSERT_EQ(l.midline.size(), 9U);  // flat, 4 bends, 2 webs, 2 more flats
    const Expected e = expected(d);
    // Segments 5 and 7: the right web's lower and upper bends.
    const Segment& lower = l.midline[5];
    const Segment& upper = l.midline[7];
    ASSERT_TRUE(lower.arc && upper.arc);
    EXPECT_NEAR(lower.centre.x, e.lower_centre.x, 2e-3);
    EXPECT_NEAR(lower.centre.y, e.lower_centre.y, 2e-3);
    EXPECT_NEAR(upper.centre.x, e.upper_centre.x, 2e-3);
    EXPECT_NEAR(upper.centre.y, e.upper_centre.y, 2e-3);
    EXPECT_NEAR(lower.radius, 1.5 * d.t, 1e-6);  // mid-thickness radius
    EXPECT_NEAR(std::abs(lower.a1 - lower.a0), e.th2, 1e-5);
    EXPECT_TRUE(lower.left);
    EXPECT_FALSE(upper.left);
    // The left web mirrors the right one.
    EXPECT_NEAR(l.midline[1].centre.x, -e.upper_centre.x, 2e-3);
    EXPECT_NEAR(l.midline[3].centre.x, -e.lower_centre.x, 2e-3);
    // B1 and B2 between the mould points.
    EXPECT_NEAR(l.top_mould[1].x - l.top_mould[0].x, d.B1, 1e-4);
    EXPECT_NEAR(l.bottom_mould[1].x - l.bottom_mould[0].x, d.B2, 1e-4);
    EXPECT_DOUBLE_EQ(l.x_max - l.x_min, d.B0);
  }
}

TEST(PitchLayout, FacesAreContinuousAndMeetTheMouldPoints) {
  for (const auto& d : kProfiles) {
    SCOPED_TRACE(d.what);
    const core::DeckProfile p = profile(d);
    const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    const PlateLayout l = pitch_layout(p, steel_shape(p, f));
    for (double side : {1.0, -1.0}) {
      const std::vector<Segment> face = offset_line(l.midline, side * d.t / 2);
      for (std::size_t i = 0; i + 1 < face.size(); ++i) {
        EXPECT_NEAR(face[i].to.x, face[i + 1].from.x, 1e-6) << i;
        EXPECT_NEAR(face[i].to.y, face[i + 1].from.y, 1e-6) << i;
      }
    }
    // The top face (left of the mid line, which runs left to right) is
    // y = H on the upper flanges; the right web's groove-side face, carried
    // on, passes through B1's mould point.
    const std::vector<Segment> top = offset_line(l.midline, d.t / 2);
    EXPECT_NEAR(top[0].from.y, d.H, 1e-5);
    const Segment& web = top[6];
    const Point m = l.top_mould[1];
    const double ux = web.to.x - web.from.x, uy = web.to.y - web.from.y;
    const double off = ((m.x - web.from.x) * uy - (m.y - web.from.y) * ux) /
                       std::hypot(ux, uy);
    EXPECT_NEAR(off, 0, 1e-4);
    // The underside's bend face, the other way, through B2's.
    const std::vector<Segment> under = offset_line(l.midline, -d.t / 2);
    const Segment& outer = under[6];
    const Point b = l.bottom_mould[1];
    const double vx = outer.to.x - outer.from.x, vy = outer.to.y - outer.from.y;
    EXPECT_NEAR(((b.x - outer.from.x) * vy - (b.y - outer.from.y) * vx) /
                    std::hypot(vx, vy),
                0, 1e-4);
    EXPECT_NEAR(under[4].from.y, 0, 1e-5);
  }
}

TEST(PitchLayout, DrawnAreasAreTheComputedOnes) {
  for (const auto& d : kProfiles) {
    SCOPED_TRACE(d.what);
    const core::DeckProfile p = profile(d);
    const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    const PlateLayout l = pitch_layout(p, steel_shape(p, f));
    // The strip's area is two half pitches of AH; the parts the 50t
    // section leaves out are what AHE does not count.
    const double AH = f.section.AH, AHE = f.section.AHE;
    EXPECT_NEAR(strip_area(l.midline, d.t / 2), 2 * AH, 2 * AH * 1e-5);
    double left_out = 0;
    for (const Quad& q : l.uncounted) left_out += quad_area(q);
    EXPECT_NEAR(left_out, 2 * (AH - AHE), 2 * AH * 1e-5);
  }
}

TEST(PitchLayout, CoatedCoreIsTheEquivalentSection) {
  const core::DeckProfile p = profile(kProfiles[0], "DECK", "", "ZPK200");
  const float Teq = core::grade_allowance(p.grade).Teq;
  ASSERT_FLOAT_EQ(Teq, 0.111f);
  const core::CoatedDeckFigures f = core::evaluate_coated_deck(p, Teq);
  ASSERT_TRUE(f.ok());
  const PlateShape s = coated_shape(p, f);
  EXPECT_NEAR(s.coating, 0.0555, 1e-7);
  const PlateLayout l = pitch_layout(p, s);
  // AH = T1 * LH: the core, T1 thick, round the same mid line.
  const double core = strip_area(l.midline, (double{p.t} - double{Teq}) / 2.0);
  const double AH = f.section.AH;
  EXPECT_NEAR(core, 2 * AH, 2e-5 * AH);
  // The 50t centroid is measured from the core's underside.
  EXPECT_NEAR(s.YGE, double{f.section.YGE} + double{Teq} / 2, 1e-6);
}

TEST(SheetLayout, PitchesAndEndWidthsAsTheSheetFiguresCount) {
  struct Case {
    std::string_view kind;
    std::size_t webs;
    bool ends_up;
  };
  for (const Case c : {Case{"DECK", 6, true}, Case{"KEYS", 15, false}}) {
    SCOPED_TRACE(c.kind);
    const auto& d = kProfiles[0];
    const core::DeckProfile p = profile(d, c.kind);
    const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    const PlateShape s = steel_shape(p, f);
    const PlateLayout l = sheet_layout(p, s);
    EXPECT_EQ(l.top_mould.size(), c.webs);
    EXPECT_EQ(l.midline.size(), 4 * c.webs + 1);
    EXPECT_NEAR(l.x_min, -d.B0 / 2 - d.F0, 1e-9);
    // The last web rises H - t: its far flange's outer face is one
    // thickness nearer the other flange.
    const std::vector<Segment> top = offset_line(l.midline, d.t / 2);
    const std::vector<Segment> under = offset_line(l.midline, -d.t / 2);
    if (c.ends_up) {
      EXPECT_NEAR(top.back().to.y, d.H - d.t, 1e-5);
    } else {
      EXPECT_NEAR(under.back().to.y, d.t, 1e-5);
    }
    // The end flat is half a flange and D past the last mould point.
    const Point last = c.ends_up ? l.top_mould.back() : l.bottom_mould.back();
    EXPECT_NEAR(l.x_max - last.x, (c.ends_up ? s.FT : s.FB) + d.D, 1e-4);
  }
}

TEST(DrawingProblem, RefusesWhatCannotBeDrawn) {
  struct Case {
    std::string_view says;
    draw_test::Dimensions d;
  };
  // clang-format off
  const Case cases[] = {
      {"lower flange",     {"", 1.2, 600, 75, 200, 118, 2, 20, 25}},     // bends wider than B2
      {"upper flange",     {"", 1.2, 600, 75, 120, 118, 58, 20, 25}},    // ... than B0 - B1
      {"beyond 100 km",    {"", 1.2, 600, 75, 2e8, 118, 58, 20, 25}},
      {"0 or more",        {"", 1.2, 600, 75, 200, 118, 58, -1, 25}},    // negative end width
      {"twice t",          {"", 40, 600, 75, 2000, 1180, 580, 20, 25}},
      {"thinner than 0.01", {"", 0.009, 600, 75, 200, 118, 58, 20, 25}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const core::DeckProfile p = profile(c.d);
    const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    ASSERT_TRUE(f.ok());  // computable, yet not drawable
    EXPECT_NE(drawing_problem(p, steel_shape(p, f)).find(c.says),
              std::string::npos)
        << drawing_problem(p, steel_shape(p, f));
  }
  for (const auto& d : kProfiles) {
    const core::DeckProfile p = profile(d);
    EXPECT_EQ(drawing_problem(p, steel_shape(p, core::evaluate_steel_deck(p))),
              "")
        << d.what;
  }
}

}  // namespace
}  // namespace draw
