#include "core/coated_section.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/fault_names.h"
#include "core/grade_table.h"
#include "core/worked_profiles.h"

namespace core {
namespace {

using coated_deck_test::make_profile;
using coated_deck_test::zpk120_long_web_profile;
using coated_deck_test::zpk80_profile;

float allowance(std::string_view grade) {
  const GradeAllowance g = grade_allowance(grade);
  EXPECT_TRUE(g.found) << grade;
  return g.Teq;
}

// A value to six significant digits, trailing zeros kept, as the worked
// figures are meant: 35.1 stands for 35.1000.
std::string six_digits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%#.6g", v);
  return text;
}

// A value as F8.4 shows it (no value here is near a 16-digit tie).
std::string f8_4(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%8.4f", static_cast<double>(v));
  return text;
}

struct Figure {
  const char* label;
  float value;
  double worked;  // the figure worked by hand, six significant digits
};

void expect_figures(std::initializer_list<Figure> figures) {
  for (const Figure& f : figures) {
    EXPECT_EQ(six_digits(static_cast<double>(f.value)), six_digits(f.worked))
        << f.label;
  }
}

// ZX, IXS, ZXM, ZXE, IXSE and IXME of this profile, and IX and IXSE of the
// long-web one, come out as worked only with the inner face height HH - T1
// held as a float before it is cubed.
TEST(CoatedSectionWorkedCase, Zpk80Deck) {
  const DeckProfile p = zpk80_profile("DECK");
  const CoatedDeckFigures f = evaluate_coated_deck(p, allowance("ZPK80 "));
  ASSERT_TRUE(f.ok());
  const CoatedSectionResults& s = f.section;
  const AnglesInDegrees& deg = f.degrees;
  const WorkingWidth& w = f.working;
  const SheetWidth& sh = f.sheet;
  const GrooveSection& g = f.grooves;
  expect_figures({
      {"Teq", s.Teq, 0.044},
      {"T1", s.T1, 1.156},
      {"R1", s.R1, 1.222},
      {"H1", s.H1, 74.956},
      {"C", s.C, 30},
      {"ALPHA", deg.ALPHA, 21.8014},
      {"BETA", deg.BETA, 0.851196},
      {"2-THETA", deg.TH2, 67.3474},
      {"TH2DEG", s.TH2DEG, 67.3474},
      {"THETA", deg.TH, 33.6737},
      {"tan TH", s.TANTH, 0.666254},
      {"sin TH2", s.SINTH2, 0.922857},
      {"cos TH2", s.COSTH2, 0.385143},
      {"sin TH", s.SINTH, 0.554462},
      {"cos TH", s.COSTH, 0.832209},
      {"LW", s.LW, 77.5705},
      {"LH", s.LH, 148.604},
      {"AL1P", s.AL1P, 297.208},
      {"A0", s.A0, 3.43573},
      {"CY0", s.CY0, 4.04797},
      {"YC", s.YC, 35.1},
      {"IC", s.IC, 3269.98},
      {"IX", s.IX, 29.6934},
      {"ZX", s.ZX, 7.33537},
      {"IXS", s.IXS, 89.0801},
      {"ZXS", s.ZXS, 22.0061},
      {"IXM", s.IXM, 148.467},
      {"ZXM", s.ZXM, 36.6768},
      {"FTF", s.FTF, 39.4010},
      {"BE", s.BE, 28.9},
      {"FTE", s.FTE, 30.4990},
      {"FBF", s.FBF, 27.4010},
      {"FBE", s.FBE, 29},
      {"DW", s.DW, 0},
      {"AL", s.AL, 276.206},
      {"A0E", f.A0E, 3.19294},
      {"CY0E", f.CY0E, 3.78785},
      {"IXE", s.IXE, 26.6873},
      {"ZXE", s.ZXE, 7.04549},
      {"IXSE", s.IXSE, 80.0618},
      {"ZXSE", s.ZXSE, 21.1365},
      {"IXME", s.IXME, 133.436},
      {"ZXME", s.ZXME, 35.2275},
      {"LWD", w.LWD, 891.625},
      {"AW", w.AW, 10.6995},
      {"LS", sh.LS, 934.429},
      {"AS", sh.AS, 11.2132},
      {"A1", g.A1, 64.0584},
      {"X1", g.X1, 3.20292},
      {"A2", g.A2, 81.7704},
      {"X2", g.X2, 4.08852},
  });
}

TEST(CoatedSectionWorkedCase, Zpk80KeysChangesOnlyTheWidths) {
  const DeckProfile deck = zpk80_profile("DECK");
  const DeckProfile keys = zpk80_profile("KEYS");
  const CoatedDeckFigures f = evaluate_coated_deck(keys, 0.044f);
  const CoatedDeckFigures f_deck = evaluate_coated_deck(deck, 0.044f);
  const CoatedSectionResults& s = f.section;
  const CoatedSectionResults& s_deck = f_deck.section;
  EXPECT_EQ(s.IX, s_deck.IX);
  EXPECT_EQ(s.ZXE, s_deck.ZXE);
  EXPECT_EQ(s.LH, s_deck.LH);

  const WorkingWidth& w = f.working;
  const KeysSheetWidth& k = f.keys;
  const SheetWidth& sh = f.sheet;
  EXPECT_EQ(w.NW, 14.0f);
  expect_figures({
      {"LWD", w.LWD, 2080.46},
      {"AW", w.AW, 24.9655},
      {"LHK", k.LHK, 148.604},
      {"LSK", k.LSK, 2130.46},
      {"ASK", k.ASK, 25.5655},
      {"LS", sh.LS, 2271.87},
      {"AS", sh.AS, 27.2624},
  });
  EXPECT_EQ(f_deck.working.NW, 5.0f);
}

TEST(CoatedSectionWorkedCase, Zpk120LongWeb) {
  const DeckProfile p = zpk120_long_web_profile();
  const CoatedDeckFigures f = evaluate_coated_deck(p, allowance("ZPK120"));
  const CoatedSectionResults& s = f.section;
  expect_figures({
      {"Teq", s.Teq, 0.066},     {"T1", s.T1, 0.734},
      {"R1", s.R1, 0.833},       {"H1", s.H1, 99.934},
      {"LW", s.LW, 102.038},     {"LH", s.LH, 172.728},
      {"AL1P", s.AL1P, 345.456}, {"A0", s.A0, 2.53565},
      {"CY0", s.CY0, 5.34459},   {"IC", s.IC, 2725.78},
      {"IX", s.IX, 37.0855},     {"ZX", s.ZX, 6.93888},
      {"FTE", s.FTE, 19.531},    {"FBE", s.FBE, 19.531},
      {"DW", s.DW, 49.9241},     {"AL", s.AL, 183.732},
      {"A0E", f.A0E, 1.34859},   {"CY0E", f.CY0E, 4.99670},
      {"IXE", s.IXE, 24.8229},   {"IXSE", s.IXSE, 74.4688},
      {"IXME", s.IXME, 124.115},
  });
  // Worked as 4.96786; the float lies one unit in the last place above,
  // 4.9678655 (its inner sum is a rounding tie), and prints the same.
  EXPECT_EQ(f8_4(s.ZXE), "  4.9679");
}

TEST(CoatedSection, Zpk00IsTheNominalProfile) {
  const DeckProfile p = zpk80_profile("DECK");
  const CoatedSectionResults s = compute_coated_section(p, allowance("ZPK00"));
  EXPECT_EQ(s.T1, p.t);
  EXPECT_EQ(s.R1, p.t);
  EXPECT_EQ(s.H1, p.H);
}

// The allowance cancels out of the full-section centroid but not out of the
// 50t one, which lacks the Teq/2 term.
TEST(CoatedSection, FullCentroidIsTheSameForEveryGrade) {
  const DeckProfile p = zpk80_profile("DECK");
  const float nominal_CY0E = evaluate_coated_deck(p, allowance("ZPK00")).CY0E;
  for (std::string_view grade :
       {"ZPK40", "ZPK60", "ZPK80", "ZPK100", "ZPK120", "ZPK200"}) {
    const CoatedDeckFigures f = evaluate_coated_deck(p, allowance(grade));
    EXPECT_EQ(f8_4(f.section.CY0), "  4.0480") << grade;
    EXPECT_NE(f8_4(f.CY0E), f8_4(nominal_CY0E)) << grade;
  }
}

// A thick plate: both flat half-flanges under 25 T1 and the web under 71 T1,
// so the 50t section is the full one.
TEST(CoatedSection, ShortFlangesAndWebCountInFull) {
  const DeckProfile p = make_profile("DECK", 3, 600, 75, 200, 118, 58, 20, 25);
  for (std::string_view grade : {"ZPK00", "ZPK80"}) {
    const CoatedDeckFigures f = evaluate_coated_deck(p, allowance(grade));
    const CoatedSectionResults& s = f.section;
    ASSERT_LT(s.FTF, s.BE);
    ASSERT_LT(s.LW, s.LE);
    EXPECT_EQ(s.FTE, s.FT) << grade;
    EXPECT_EQ(s.FBE, s.FB) << grade;
    EXPECT_EQ(s.DW, 0.0f) << grade;
    EXPECT_FLOAT_EQ(s.AL, s.AL1P) << grade;
    EXPECT_FLOAT_EQ(f.A0E, s.A0) << grade;
    EXPECT_FLOAT_EQ(s.IXE, s.IX) << grade;
  }
  // Only YG holds Teq/2, so the moduli agree only for the nominal section.
  const CoatedSectionResults nominal =
      compute_coated_section(p, allowance("ZPK00"));
  EXPECT_FLOAT_EQ(nominal.ZXE, nominal.ZX);
  const CoatedSectionResults coated =
      compute_coated_section(p, allowance("ZPK80"));
  EXPECT_GT(coated.ZXE, coated.ZX);
}

using core_test::fault_name;

TEST(CoatedSectionFault, BadProfilesEndTheComputation) {
  struct Case {
    const char* name;
    DeckProfile p;
    const char* expected;
  };
  const Case cases[] = {
      {"no height, sloping webs",
       make_profile("DECK", 1.2f, 600, 0, 200, 118, 58, 20, 25), "divide by 0"},
      {"no height, upright webs",
       make_profile("DECK", 1.2f, 600, 0, 200, 58, 58, 20, 25), "invalid"},
      {"plate thicker than the web line is long",
       make_profile("DECK", 100, 600, 75, 200, 118, 58, 20, 25), "asin"},
      {"no pitch", make_profile("DECK", 1.2f, 600, 75, 0, 118, 58, 20, 25),
       "divide by 0"},
      {"height cubed beyond the float range",
       make_profile("DECK", 1.2f, 600, 1e30f, 200, 118, 58, 20, 25),
       "overflow"},
  };
  for (const Case& c : cases) {
    const CoatedDeckFigures f = evaluate_coated_deck(c.p, 0.044f);
    EXPECT_EQ(fault_name(f.fault), c.expected) << c.name;
    EXPECT_EQ(f.stopped_at, Stage::kSection) << c.name;
    // The section results are all or nothing.
    EXPECT_EQ(f.section.IX, 0.0f) << c.name;
    try {
      compute_coated_section(c.p, 0.044f);
      ADD_FAILURE() << c.name << ": no fault thrown";
    } catch (const FaultError& e) {
      EXPECT_EQ(e.fault, f.fault) << c.name;
    }
  }
}

// 2 H t beyond H H + C C: the root of the per-sheet width has no value, but
// every figure before it has.
TEST(CoatedSectionFault, LowWebFailsOnlyAtThePerSheetWidth) {
  const DeckProfile p = make_profile("KEYS", 6, 600, 10, 200, 58, 58, 20, 25);
  const CoatedDeckFigures f = evaluate_coated_deck(p, 0.044f);
  EXPECT_EQ(fault_name(f.fault), "sqrt");
  EXPECT_EQ(f.stopped_at, Stage::kSheetWidth);
  EXPECT_TRUE(f.reached(Stage::kKeysSheetWidth));
  EXPECT_FALSE(f.reached(Stage::kSheetWidth));
  EXPECT_NE(f.keys.LSK, 0.0f);
  EXPECT_EQ(f.sheet.LS, 0.0f);
  EXPECT_EQ(f.grooves.A1, 0.0f);
}

}  // namespace
}  // namespace core
