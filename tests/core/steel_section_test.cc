#include "core/steel_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>

#include "core/steel_profiles.h"

namespace core {
namespace {

using core_test::figure_text;
using core_test::rounded_like;
using core_test::worked_profile;

// A computed value beside the figure it must round to.
struct Figure {
  const char* label;
  float value;
  const char* figure;
};

void expect_figures(std::span<const Figure> figures) {
  for (const Figure& f : figures) {
    EXPECT_EQ(rounded_like(f.value, f.figure), figure_text(f.figure))
        << f.label << " = " << f.value;
  }
}

// Two values that differ only by the order of a sum (a few float units).
void expect_close(float a, float b, const char* label) {
  EXPECT_NEAR(a, b, 4e-7f * std::fabs(b)) << label;
}

TEST(SteelSectionTest, DeckWorkedCase) {
  const DeckProfile p = worked_profile("DECK");
  const SteelDeckFigures f = evaluate_steel_deck(p);
  ASSERT_TRUE(f.ok());
  const SteelSectionResults& s = f.section;
  const AnglesInDegrees& deg = f.degrees;
  const WorkingWidth& w = f.working;
  const SheetWidth& sheet = f.sheet;
  const GrooveSection& g = f.grooves;
  // clang-format off
  const Figure figures[] = {
      {"C", s.C, "30.000"},
      {"ALPHA", deg.ALPHA, "21.801"},   {"BETA", deg.BETA, "0.85120"},
      {"TH2", deg.TH2, "67.347"},       {"TH", deg.TH, "33.674"},
      {"TH2DEG", s.TH2DEG, "67.347"},
      {"tan(TH)", s.TANTH, "0.66625"},  {"sin(TH2)", s.SINTH2, "0.92286"},
      {"cos(TH2)", s.COSTH2, "0.38514"},{"sin(TH)", s.SINTH, "0.55446"},
      {"cos(TH)", s.COSTH, "0.83221"},
      {"LW", s.LW, "77.571"},     {"LH", s.LH, "148.60"},
      {"AL1P", s.AL1P, "297.21"}, {"A0", s.A0, "3.5665"},
      {"CY0", s.CY0, "4.0480"},   {"IC", s.IC, "3395.2"},
      {"IX", s.IX, "30.824"},     {"ZX", s.ZX, "7.6147"},
      {"IXS", s.IXS, "92.472"},   {"ZXS", s.ZXS, "22.844"},
      {"IXM", s.IXM, "154.12"},   {"ZXM", s.ZXM, "38.073"},
      // The upper half flange is cut to 25t, the lower one is not.
      {"FTF", s.FTF, "39.401"},   {"BE", s.BE, "30.000"},
      {"FTE", s.FTE, "31.599"},   {"FBF", s.FBF, "27.401"},
      {"FBE", s.FBE, "29.000"},
      {"AL", s.AL, "278.41"},     {"A0E", f.A0E, "3.3409"},
      {"CY0E", f.CY0E, "3.8189"},
      {"IXE", s.IXE, "28.052"},   {"ZXE", s.ZXE, "7.3457"},
      {"IXSE", s.IXSE, "84.157"}, {"ZXSE", s.ZXSE, "22.037"},
      {"IXME", s.IXME, "140.26"}, {"ZXME", s.ZXME, "36.729"},
      {"LWD", w.LWD, "891.62"},   {"AW", w.AW, "10.699"},
      {"LS", sheet.LS, "934.43"}, {"AS", sheet.AS, "11.213"},
      {"A1", g.A1, "64.058"},     {"X1", g.X1, "3.2029"},
      {"A2", g.A2, "81.770"},     {"X2", g.X2, "4.0885"},
  };
  // clang-format on
  expect_figures(figures);
  EXPECT_EQ(s.FBE, s.FB);  // the lower flange is counted whole, copied
  EXPECT_EQ(s.DW, 0);
  EXPECT_EQ(w.NW, 5);
}

TEST(SteelSectionTest, KeysWorkedCase) {
  const DeckProfile p = worked_profile("KEYS");
  const SteelDeckFigures f = evaluate_steel_deck(p);
  ASSERT_TRUE(f.ok());
  const WorkingWidth& w = f.working;
  const KeysSheetWidth& keys = f.keys;
  const SheetWidth& sheet = f.sheet;
  // clang-format off
  const Figure figures[] = {
      {"LWD", w.LWD, "2080.5"},    {"AW", w.AW, "24.965"},
      {"LHK", keys.LHK, "148.60"}, {"LSK", keys.LSK, "2130.5"},
      {"ASK", keys.ASK, "25.565"},
      {"LS", sheet.LS, "2271.9"},  {"AS", sheet.AS, "27.262"},
  };
  // clang-format on
  expect_figures(figures);
  EXPECT_EQ(w.NW, 14);
}

TEST(SteelSectionTest, KindChangesOnlyTheWidthFigures) {
  const DeckProfile deck = worked_profile("DECK");
  const DeckProfile keys = worked_profile("KEYS");
  const SteelDeckFigures a = evaluate_steel_deck(deck);
  const SteelDeckFigures b = evaluate_steel_deck(keys);
  EXPECT_EQ(std::memcmp(&a.section, &b.section, sizeof a.section), 0);
  EXPECT_EQ(a.A0E, b.A0E);
  EXPECT_EQ(a.grooves.A2, b.grooves.A2);
  EXPECT_NE(a.working.LWD, b.working.LWD);
  EXPECT_EQ(a.keys.LSK, 0.0f);  // a DECK sheet has no KEYS width
}

// Both flat half flanges under 25t and the web under 71t: the 50t section
// is the full section, summed in other orders.
TEST(SteelSectionTest, NarrowFlangesAndShortWebCountWhole) {
  DeckProfile p = worked_profile("DECK");
  p.B0 = 150;
  const SteelDeckFigures f = evaluate_steel_deck(p);
  const SteelSectionResults& s = f.section;
  ASSERT_LT(s.FTF, s.BE);
  ASSERT_LT(s.FBF, s.BE);
  ASSERT_LT(s.LW, s.LE);
  EXPECT_EQ(s.FTE, s.FT);
  EXPECT_EQ(s.FBE, s.FB);
  EXPECT_EQ(s.DW, 0);
  expect_close(s.AL, s.AL1P, "AL");
  expect_close(f.A0E, s.A0, "A0E");
  expect_close(f.CY0E, s.CY0, "CY0E");
  expect_close(s.IXE, s.IX, "IXE");
  expect_close(s.ZXE, s.ZX, "ZXE");
}

// A web longer than 71t loses its middle in the 50t section: length, area
// and second moment, but no first moment.
TEST(SteelSectionTest, LongWebLosesItsMiddle) {
  DeckProfile p = worked_profile("DECK");
  p.B0 = 150;
  p.H = 200;
  const SteelSectionResults s = compute_steel_section(p);
  ASSERT_GT(s.LW, s.LE);
  EXPECT_FLOAT_EQ(s.DW, s.LW - 71 * p.t);
  EXPECT_FLOAT_EQ(s.AL, s.AL1P - 2 * s.DW);
  EXPECT_FLOAT_EQ(s.AE, (s.AL1P - 2 * s.DW) * p.t);
  EXPECT_FLOAT_EQ(s.SFE, s.SF);
  EXPECT_LT(s.IWE, s.IW);
  EXPECT_LT(s.IXE, s.IX);
}

TEST(SteelSectionTest, WorkingWidthScalesOnlyThePerSheetFigures) {
  DeckProfile p = worked_profile("DECK");
  const SteelDeckFigures narrow_figures = evaluate_steel_deck(p);
  p.W = 900;
  const SteelDeckFigures wide_figures = evaluate_steel_deck(p);
  const SteelSectionResults& narrow = narrow_figures.section;
  const SteelSectionResults& wide = wide_figures.section;
  EXPECT_EQ(wide_figures.working.LWD, narrow_figures.working.LWD);
  EXPECT_EQ(wide_figures.working.AW, narrow_figures.working.AW);
  EXPECT_EQ(wide.IX, narrow.IX);
  EXPECT_EQ(wide.IXM, narrow.IXM);
  EXPECT_FLOAT_EQ(wide.IXS, 1.5f * narrow.IXS);
  EXPECT_FLOAT_EQ(wide.ZXS, 1.5f * narrow.ZXS);
  EXPECT_FLOAT_EQ(wide.IXSE, 1.5f * narrow.IXSE);
  EXPECT_FLOAT_EQ(wide.ZXSE, 1.5f * narrow.ZXSE);
}

// A new thickness also bends the corners round the new radius and turns the
// web; the line of rise H and run C stays.
TEST(SteelSectionTest, NewThicknessChangesTheBends) {
  DeckProfile p = worked_profile("DECK");
  const SteelSectionResults before = compute_steel_section(p);
  p.t = 2.3f;
  const SteelSectionResults after = compute_steel_section(p);
  EXPECT_EQ(after.R, 2.3f);
  EXPECT_FLOAT_EQ(after.RO, 4.6f);
  EXPECT_FLOAT_EQ(after.YC, 37.5f - 4.6f);
  EXPECT_EQ(after.ALPHA, before.ALPHA);
  EXPECT_GT(after.BETA, before.BETA);
  EXPECT_LT(after.TH2, before.TH2);
}

// Profiles whose arithmetic fails, and the fault it fails with.
TEST(SteelSectionTest, ImpossibleProfilesFault) {
  struct Case {
    const char* name;
    float t, H, B1, B2;
    Fault expected;
  };
  const Case cases[] = {
      {"H = 0, B1 != B2: run over zero height", 1.2f, 0, 118, 58,
       Fault::kDivideByZero},
      {"H = 0, B1 = B2: zero run over zero height", 1.2f, 0, 100, 100,
       Fault::kInvalid},
      {"t beyond the line of rise H and run C", 50, 20, 118, 58,
       Fault::kAsinDomain},
      {"H too large to cube", 1.2f, 1e20f, 118, 58, Fault::kOverflow},
  };
  for (const Case& c : cases) {
    DeckProfile p = worked_profile("DECK");
    p.t = c.t;
    p.H = c.H;
    p.B1 = c.B1;
    p.B2 = c.B2;
    try {
      compute_steel_section(p);
      ADD_FAILURE() << c.name << ": no fault";
    } catch (const FaultError& f) {
      EXPECT_EQ(f.fault, c.expected) << c.name;
    }
    const SteelDeckFigures f = evaluate_steel_deck(p);
    EXPECT_EQ(f.fault, c.expected) << c.name;
    EXPECT_EQ(f.stopped_at, Stage::kSection) << c.name;
    EXPECT_FALSE(f.reached(Stage::kSection)) << c.name;
  }
}

// 2*H*t beyond H*H + C*C: the web of rise H - t has no length; everything
// before it computes.
TEST(SteelSectionTest, LastWebRootFaultsAfterTheOthers) {
  DeckProfile p = worked_profile("KEYS");
  p.t = 6;
  p.H = 10;
  p.B1 = p.B2 = 50;
  const SteelDeckFigures f = evaluate_steel_deck(p);
  EXPECT_EQ(f.fault, Fault::kSqrtDomain);
  EXPECT_EQ(f.stopped_at, Stage::kSheetWidth);
  EXPECT_TRUE(f.reached(Stage::kKeysSheetWidth));
  EXPECT_NE(f.keys.LSK, 0.0f);
  EXPECT_EQ(f.sheet.LS, 0.0f);
  EXPECT_EQ(f.grooves.A1, 0.0f);
}

}  // namespace
}  // namespace core
