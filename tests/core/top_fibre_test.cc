// The top fibre's section moduli against a thin-walled model of the section
// (the plate's mid-line as straight flanges and webs, corners left out),
// worked here in double precision; and what a fault leaves.
#include "core/top_fibre.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/grade_table.h"
#include "core/steel_profiles.h"
#include "core/worked_profiles.h"

namespace core {
namespace {

// The thin-walled model's second moment of one pitch about its centroid
// (mm4) and the centroid's height above the lower face (mm), for plate
// thickness t and height H between the outer faces.
struct ThinWalled {
  double I;
  double yc;
};

double d(float v) { return static_cast<double>(v); }

ThinWalled thin_walled(const DeckProfile& p, double t, double H) {
  const double top = (d(p.B0) - d(p.B1)) / 2;  // half the upper flange
  const double bottom = d(p.B2) / 2;           // half the lower flange
  const double run = (d(p.B1) - d(p.B2)) / 2;
  const double rise = H - t;
  const double web = std::sqrt(run * run + rise * rise);
  const double y_top = H - t / 2;
  const double y_bottom = t / 2;
  const double y_web = H / 2;
  const double yc =
      (top * y_top + bottom * y_bottom + web * y_web) / (top + bottom + web);
  const auto sq = [](double v) { return v * v; };
  const double half = t * (top * sq(y_top - yc) + bottom * sq(y_bottom - yc) +
                           web * (sq(y_web - yc) + rise * rise / 12));
  return {2 * half, yc};
}

DeckProfile steel_profile(float B1, float B2) {
  DeckProfile p = core_test::worked_profile("DECK");
  p.B1 = B1;
  p.B2 = B2;
  return p;
}

TEST(TopFibreTest, SteelDeckAgainstTheThinWalledModel) {
  // The worked deck (wide upper flange: the top modulus is the larger),
  // and narrow upper flanges, whose top modulus is the smaller one.
  for (const auto& [B1, B2] : {std::pair{118.f, 58.f}, std::pair{150.f, 90.f},
                               std::pair{160.f, 120.f}}) {
    SCOPED_TRACE(B1);
    const DeckProfile p = steel_profile(B1, B2);
    SteelDeckFigures f = evaluate_steel_deck(p);
    ASSERT_TRUE(f.ok());
    find_top_fibre_moduli(p, f);
    ASSERT_TRUE(f.top.found);
    const ThinWalled m = thin_walled(p, d(p.t), d(p.H));
    const double top = m.I / (d(p.H) - m.yc) / 1000;  // cm3
    const double bottom = m.I / m.yc / 1000;
    // The corners are a few per cent of the section.
    EXPECT_NEAR(d(f.top.ZX) / top, 1, 0.03);
    EXPECT_NEAR(d(f.section.ZX) / bottom, 1, 0.03);
    // The ratio of the moduli is the ratio of the fibres' distances.
    const double ratio = d(f.top.ZX) / d(f.section.ZX);
    EXPECT_NEAR(ratio / (top / bottom), 1, 0.01);
    EXPECT_EQ(ratio > 1, B1 == 118.f);
    // Per sheet and per metre, and the 50t section, scale alike.
    EXPECT_NEAR(d(f.top.ZXS) / d(f.section.ZXS), ratio, 1e-5);
    EXPECT_NEAR(d(f.top.ZXM) / d(f.section.ZXM), ratio, 1e-5);
    EXPECT_NEAR(d(f.top.ZXME) / d(f.section.ZXME),
                d(f.top.ZXE) / d(f.section.ZXE), 1e-5);
    EXPECT_NEAR(d(f.top.ZXE), d(f.section.IXE) / (d(p.H) / 10 - d(f.CY0E)),
                1e-3);
  }
}

TEST(TopFibreTest, CoatedDeckDatums) {
  // The full section's centroid is measured from the nominal underside, so
  // its top fibre is at H; the 50t one's from the core's underside, so its
  // top fibre is the core's top face, at H1 = H - Teq.
  const DeckProfile p = coated_deck_test::zpk80_profile("DECK");
  const GradeAllowance g = grade_allowance(p.grade);
  ASSERT_TRUE(g.found);
  CoatedDeckFigures f = evaluate_coated_deck(p, g.Teq);
  ASSERT_TRUE(f.ok());
  find_top_fibre_moduli(p, f);
  ASSERT_TRUE(f.top.found);
  EXPECT_NEAR(d(f.top.ZX), d(f.section.IX) / (d(p.H) / 10 - d(f.section.CY0)),
              1e-4);
  EXPECT_NEAR(d(f.top.ZXE),
              d(f.section.IXE) / (d(f.section.H1) / 10 - d(f.CY0E)), 1e-4);
  // The thin-walled model of the steel core: thickness T1, height H1,
  // above the nominal underside by Teq / 2.
  const ThinWalled m = thin_walled(p, d(f.section.T1), d(f.section.H1));
  EXPECT_NEAR(d(f.section.CY0) * 10, m.yc + d(g.Teq) / 2, 0.1);
}

TEST(TopFibreTest, AFaultLeavesTheEvaluationAsItWas) {
  DeckProfile p = core_test::worked_profile("DECK");
  p.H = 0;  // a division by zero in the section
  SteelDeckFigures f = evaluate_steel_deck(p);
  ASSERT_FALSE(f.reached(Stage::kSection));
  const Fault fault = f.fault;
  find_top_fibre_moduli(p, f);
  EXPECT_FALSE(f.top.found);
  EXPECT_EQ(f.top.ZX, 0);
  EXPECT_EQ(f.fault, fault);
}

}  // namespace
}  // namespace core
