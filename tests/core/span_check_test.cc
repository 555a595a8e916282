// The span check against the beam arithmetic worked here in double
// precision, in SI units (N, m, Pa) rather than the check's mm and cm, for
// each support condition and both sections; the longest span against the
// check just above and below it; the load table and the self-weight of a
// structural databook.
#include "core/span_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/steel_profiles.h"
#include "core/top_fibre.h"

namespace core {
namespace {

double d(float v) { return static_cast<double>(v); }

// A deck of about 50 mm height, per metre of width; the top fibre's moduli
// larger than the bottom's, as in a deck whose centroid lies above
// mid-height.
SpanSection sample_section() {
  SpanSection s;
  s.X1_cm = 2.5f;
  s.X2_cm = 2.1f;
  s.IXM_cm4 = 82.0f;
  s.ZXM_cm3 = 24.0f;
  s.ZXM_top_cm3 = 31.0f;
  s.IXME_cm4 = 71.0f;
  s.ZXME_cm3 = 19.5f;
  s.ZXME_top_cm3 = 26.0f;
  s.AL1P_mm = 127.25f;
  s.t_mm = 0.8f;
  s.B0_mm = 90.0f;
  return s;
}

// The beam table, as the engineer's handbook gives it.
struct Beam {
  double M_pos, M_neg, deflection;
};
Beam beam(Supports s) {
  switch (s) {
    case Supports::kOne:
      return {1.0 / 8, 0, 5.0 / 384};
    case Supports::kTwo:
      return {9.0 / 128, 1.0 / 8, 1.0 / 185};
    case Supports::kThree:
      return {0.080, 0.100, 0.0069};
  }
  return {};
}

// The check worked in SI units.
struct Hand {
  double concrete, self_weight, total;  // N/m2
  double M_pos, M_neg;                  // N m per metre
  double sigma_bottom, sigma_top;       // N/mm2
  double deflection_mm;
  double by_stress_mm, by_ratio_mm, by_max_mm;  // 0: limit off
  double longest_mm;
};

Hand hand(const SpanSection& s, const SpanCheckInputs& in, double span_mm) {
  Hand h{};
  const bool full = in.section == CheckSection::kFull;
  const double I = d(full ? s.IXM_cm4 : s.IXME_cm4) * 1e-8;   // m4
  const double Zb = d(full ? s.ZXM_cm3 : s.ZXME_cm3) * 1e-6;  // m3
  const double Zt = d(full ? s.ZXM_top_cm3 : s.ZXME_top_cm3) * 1e-6;
  const double groove_m = d(in.groove == Groove::kX2 ? s.X2_cm : s.X1_cm) / 100;
  h.concrete = d(in.concrete_kN_m3) * 1e3 * (d(in.slab_mm) / 1000 + groove_m);
  // The steel's volume per m2 of deck: its cross-section over the pitch.
  const double steel_m =
      d(s.AL1P_mm) / 1000 * d(s.t_mm) / 1000 / (d(s.B0_mm) / 1000);
  h.self_weight = in.self_weight ? 77e3 * steel_m : 0;
  h.total = h.concrete + h.self_weight + d(in.construction_N_m2);
  const Beam b = beam(in.supports);
  const double L = span_mm / 1000;
  const double w = h.total;  // N/m over a metre of width
  h.M_pos = b.M_pos * w * L * L;
  h.M_neg = b.M_neg * w * L * L;
  const double M = std::max(h.M_pos, h.M_neg);
  h.sigma_bottom = M / Zb / 1e6;
  h.sigma_top = M / Zt / 1e6;
  const double EI = d(in.young_N_mm2) * 1e6 * I;
  h.deflection_mm = b.deflection * w * std::pow(L, 4) / EI * 1000;
  std::vector<double> spans;
  if (in.fb_N_mm2) {
    const double Z = std::min(Zb, Zt);
    h.by_stress_mm = 1000 * std::sqrt(d(*in.fb_N_mm2) * 1e6 * Z /
                                      (std::max(b.M_pos, b.M_neg) * w));
    spans.push_back(h.by_stress_mm);
  }
  if (in.deflection_ratio) {
    h.by_ratio_mm =
        1000 * std::cbrt(EI / (b.deflection * w * d(*in.deflection_ratio)));
    spans.push_back(h.by_ratio_mm);
  }
  if (in.deflection_max_mm) {
    h.by_max_mm = 1000 * std::pow(d(*in.deflection_max_mm) / 1000 * EI /
                                      (b.deflection * w),
                                  0.25);
    spans.push_back(h.by_max_mm);
  }
  if (!spans.empty()) {
    h.longest_mm =
        std::floor(*std::min_element(spans.begin(), spans.end()) / 10) * 10;
  }
  return h;
}

void expect_close(float got, double want, const std::string& what) {
  EXPECT_NEAR(d(got), want, 2e-6 * std::fabs(want) + 1e-9) << what;
}

std::string name(Supports s, CheckSection c) {
  return "supports " + std::to_string(static_cast<int>(s)) +
         (c == CheckSection::kFull ? " full" : " 50t");
}

constexpr Supports kAllSupports[] = {Supports::kOne, Supports::kTwo,
                                     Supports::kThree};
constexpr CheckSection kBothSections[] = {CheckSection::k50t,
                                          CheckSection::kFull};

TEST(SpanCheck, ArithmeticForEachSupportAndSection) {
  const SpanSection s = sample_section();
  for (const Supports supports : kAllSupports) {
    for (const CheckSection section : kBothSections) {
      for (const float span : {1200.0f, 2650.0f}) {
        SpanCheckInputs in;
        in.slab_mm = 80;
        in.span_mm = span;
        in.supports = supports;
        in.section = section;
        const std::string what =
            name(supports, section) + " span " + std::to_string(span);
        const SpanCheckResult r = check_span(s, in);
        const Hand h = hand(s, in, d(span));
        ASSERT_EQ(r.fault, Fault::kNone) << what;
        expect_close(r.concrete_N_m2, h.concrete, what);
        expect_close(r.self_weight_N_m2, h.self_weight, what);
        expect_close(r.total_N_m2, h.total, what);
        EXPECT_EQ(r.span_mm, span) << what;
        expect_close(r.M_pos_Nm, h.M_pos, what);
        expect_close(r.M_neg_Nm, h.M_neg, what);
        expect_close(r.stress_bottom_N_mm2, h.sigma_bottom, what);
        expect_close(r.stress_top_N_mm2, h.sigma_top, what);
        expect_close(r.stress_bottom_ratio, h.sigma_bottom / 205, what);
        expect_close(r.stress_top_ratio, h.sigma_top / 205, what);
        expect_close(r.deflection_mm, h.deflection_mm, what);
        expect_close(r.deflection_ratio_ratio,
                     h.deflection_mm / (d(span) / 180), what);
        expect_close(r.deflection_max_ratio, h.deflection_mm / 20, what);
        expect_close(r.span_by_stress_mm, h.by_stress_mm, what);
        expect_close(r.span_by_deflection_ratio_mm, h.by_ratio_mm, what);
        expect_close(r.span_by_deflection_max_mm, h.by_max_mm, what);
        EXPECT_EQ(d(r.longest_span_mm), h.longest_mm) << what;
        // The bottom fibre's modulus is the smaller: its stress is larger.
        EXPECT_GT(r.stress_bottom_N_mm2, r.stress_top_N_mm2) << what;
        const double worst =
            std::max({h.sigma_bottom / 205, h.deflection_mm / (d(span) / 180),
                      h.deflection_mm / 20});
        EXPECT_EQ(r.ok, worst <= 1) << what;
      }
    }
  }
}

// Each limit governing in turn: the largest ratio at a given span, and the
// smallest of the spans the limits allow.  Load 80 mm slab, defaults, the
// 50t section; the hand figures confirm which limit each case means.
TEST(SpanCheck, EachLimitGoverns) {
  struct Case {
    const char* what;
    Supports supports;
    float fb, ratio, max_mm;
    SpanLimit governs;
  };
  const Case cases[] = {
      {"low fb: stress", Supports::kOne, 120, 180, 20,
       SpanLimit::kStressBottom},
      {"defaults: L/180", Supports::kOne, 205, 180, 20,
       SpanLimit::kDeflectionRatio},
      {"10 mm: absolute", Supports::kOne, 205, 180, 10,
       SpanLimit::kDeflectionMax},
      {"3 spans, low fb: stress", Supports::kThree, 100, 250, 20,
       SpanLimit::kStressBottom},
      {"2 spans, L/360", Supports::kTwo, 205, 360, 20,
       SpanLimit::kDeflectionRatio},
      {"3 spans, 5 mm: absolute", Supports::kThree, 205, 180, 5,
       SpanLimit::kDeflectionMax},
  };
  const SpanSection s = sample_section();
  for (const Case& c : cases) {
    SpanCheckInputs in;
    in.slab_mm = 80;
    in.supports = c.supports;
    in.fb_N_mm2 = c.fb;
    in.deflection_ratio = c.ratio;
    in.deflection_max_mm = c.max_mm;
    const Hand h = hand(s, in, 0);
    const double spans[] = {h.by_stress_mm, h.by_ratio_mm, h.by_max_mm};
    const SpanLimit limits[] = {SpanLimit::kStressBottom,
                                SpanLimit::kDeflectionRatio,
                                SpanLimit::kDeflectionMax};
    const auto shortest = std::min_element(std::begin(spans), std::end(spans));
    ASSERT_EQ(limits[shortest - spans], c.governs) << c.what;

    const SpanCheckResult longest = check_span(s, in);
    EXPECT_EQ(longest.governing, c.governs) << c.what;
    EXPECT_EQ(longest.longest_by, c.governs) << c.what;
    EXPECT_EQ(d(longest.longest_span_mm), h.longest_mm) << c.what;
    EXPECT_TRUE(longest.ok) << c.what;
    // Checked at the longest span itself.
    EXPECT_EQ(longest.span_mm, longest.longest_span_mm) << c.what;

    // At a given span beyond every limit's the largest ratio governs.
    in.span_mm = static_cast<float>(
                     *std::max_element(std::begin(spans), std::end(spans))) +
                 100;
    const SpanCheckResult beyond = check_span(s, in);
    EXPECT_EQ(beyond.governing, c.governs) << c.what;
    EXPECT_FALSE(beyond.ok) << c.what;
  }
}

// The longest span meets every check and 10 mm more does not, for each
// support condition, both sections, both grooves and a range of slabs.
TEST(SpanCheck, LongestSpanMeetsAndTenMillimetresMoreDoesNot) {
  const SpanSection s = sample_section();
  for (const Supports supports : kAllSupports) {
    for (const CheckSection section : kBothSections) {
      for (const Groove groove : {Groove::kX1, Groove::kX2}) {
        for (const float slab : {50.0f, 120.0f, 250.0f}) {
          SpanCheckInputs in;
          in.slab_mm = slab;
          in.supports = supports;
          in.section = section;
          in.groove = groove;
          const std::string what =
              name(supports, section) + " slab " + std::to_string(slab);
          const SpanCheckResult r = check_span(s, in);
          ASSERT_GT(r.longest_span_mm, 0) << what;
          EXPECT_EQ(std::fmod(r.longest_span_mm, 10.0f), 0) << what;
          in.span_mm = r.longest_span_mm;
          EXPECT_TRUE(check_span(s, in).ok) << what;
          in.span_mm = r.longest_span_mm + 10;
          EXPECT_FALSE(check_span(s, in).ok) << what;
        }
      }
    }
  }
}

// Slabs of 70 to 100 mm over a groove of 25 mm, 24 kN/m3, 1,470 N/m2 for
// placing, no self-weight: 24 x (slab + 25) / 1000 kN/m2 + 1.47 kN/m2.
TEST(SpanCheck, LoadTable) {
  struct Case {
    float slab;
    float total;
  };
  const Case cases[] = {{70, 3750}, {80, 3990}, {90, 4230}, {100, 4470}};
  SpanSection s = sample_section();
  s.X1_cm = 2.5f;
  for (const Case& c : cases) {
    SpanCheckInputs in;
    in.slab_mm = c.slab;
    in.self_weight = false;
    in.span_mm = 2000;
    const SpanCheckResult r = check_span(s, in);
    EXPECT_EQ(r.self_weight_N_m2, 0) << c.slab;
    EXPECT_EQ(r.construction_N_m2, 1470) << c.slab;
    EXPECT_EQ(r.total_N_m2, c.total) << c.slab;
  }
}

// A pitch of 1.018 cm2 of steel over 90 mm weighs 87.1 N/m2 at 77 kN/m3.
TEST(SpanCheck, SelfWeightOfADatabookPitch) {
  SpanSection s = sample_section();
  s.AL1P_mm = 127.25f;  // x 0.8 mm = 101.8 mm2
  s.t_mm = 0.8f;
  s.B0_mm = 90;
  SpanCheckInputs in;
  in.slab_mm = 80;
  const SpanCheckResult r = check_span(s, in);
  EXPECT_NEAR(d(r.self_weight_N_m2), 87.1, 0.05);
}

// A limit no span meets, every limit off, and faults: answers, not ends.
TEST(SpanCheck, EdgesAreValues) {
  const SpanSection s = sample_section();
  {
    // 5 GN/m2 of construction load: the stress limit allows 2.5 mm.
    SpanCheckInputs in;
    in.slab_mm = 80;
    in.construction_N_m2 = 5e9f;
    const SpanCheckResult r = check_span(s, in);
    ASSERT_EQ(r.fault, Fault::kNone);
    EXPECT_LT(r.span_by_stress_mm, 10);
    EXPECT_EQ(r.longest_span_mm, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.governing, SpanLimit::kStressBottom);
  }
  {
    SpanCheckInputs in;
    in.slab_mm = 80;
    in.fb_N_mm2.reset();
    in.deflection_ratio.reset();
    in.deflection_max_mm.reset();
    in.span_mm = 9000;
    const SpanCheckResult r = check_span(s, in);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.governing, SpanLimit::kNone);
    EXPECT_EQ(r.stress_bottom_ratio, 0);
    in.span_mm.reset();
    EXPECT_EQ(check_span(s, in).longest_span_mm, 0);
    EXPECT_EQ(check_span(s, in).longest_by, SpanLimit::kNone);
  }
  {
    SpanSection zero = s;
    zero.ZXME_top_cm3 = 0;
    SpanCheckInputs in;
    in.slab_mm = 80;
    in.span_mm = 2000;
    const SpanCheckResult r = check_span(zero, in);
    EXPECT_EQ(r.fault, Fault::kDivideByZero);
    EXPECT_EQ(r.total_N_m2, 0);  // a faulted check holds nothing else
  }
  {
    SpanCheckInputs in;
    in.slab_mm = 3e38f;
    in.span_mm = 2000;
    EXPECT_EQ(check_span(s, in).fault, Fault::kOverflow);
  }
}

// The check reads the evaluated deck's own figures: X1/X2, the per-metre
// full and 50t moduli of both fibres, AL1P, the nominal t and B0.
TEST(SpanCheck, SectionOfAnEvaluatedDeck) {
  const DeckProfile p = core_test::worked_profile("DECK");
  SteelDeckFigures f = evaluate_steel_deck(p);
  find_top_fibre_moduli(p, f);
  ASSERT_TRUE(f.ok() && f.top.found);
  const SpanSectionOrFault got = span_section(p, f);
  ASSERT_EQ(got.fault, Fault::kNone);
  const SpanSection& s = got.section;
  EXPECT_EQ(s.X1_cm, f.grooves.X1);
  EXPECT_EQ(s.X2_cm, f.grooves.X2);
  EXPECT_EQ(s.ZXM_cm3, f.section.ZXM);
  EXPECT_EQ(s.ZXM_top_cm3, f.top.ZXM);
  EXPECT_EQ(s.ZXME_cm3, f.section.ZXME);
  EXPECT_EQ(s.ZXME_top_cm3, f.top.ZXME);
  EXPECT_EQ(s.IXM_cm4, f.section.IXM);
  EXPECT_EQ(s.IXME_cm4, f.section.IXME);
  EXPECT_EQ(s.AL1P_mm, f.section.AL1P);
  EXPECT_EQ(s.t_mm, p.t);
  EXPECT_EQ(s.B0_mm, p.B0);

  f.top.found = false;
  f.top.fault = Fault::kDivideByZero;
  EXPECT_EQ(span_section(p, f).fault, Fault::kDivideByZero);
}

}  // namespace
}  // namespace core
