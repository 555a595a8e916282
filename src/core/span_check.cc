#include "core/span_check.h"

#include <cmath>

namespace core {
namespace {

// The beam-table coefficients of one support condition.
struct BeamCoefficients {
  Ext pos;         // M+ = pos w L^2
  Ext neg;         // M- = neg w L^2
  Ext deflection;  // largest deflection = deflection w L^4 / (E I)
};

BeamCoefficients coefficients(Supports supports) {
  switch (supports) {
    case Supports::kTwo:
      return {Ext(9) / 128, Ext(1) / 8, Ext(1) / 185};
    case Supports::kThree:
      return {Ext(0.080f), Ext(0.100f), Ext(0.0069f)};
    case Supports::kOne:
      break;
  }
  return {Ext(1) / 8, Ext(0), Ext(5) / 384};
}

long double cube_root(long double x) { return std::cbrt(x); }
long double round_down(long double x) { return std::floor(x); }

// The larger of two coefficients or moments.
Ext larger(Ext a, Ext b) { return b.value() > a.value() ? b : a; }

// mm4 per cm4, and N/mm of load per N/m2 over a metre of width.
constexpr int kMm4PerCm4 = 10000;
constexpr int kMmPerM = 1000;

// Fills the loads, the section and the longest span of r; throws the first
// fault.
void find_loads_and_longest_span(const SpanSection& s,
                                 const SpanCheckInputs& in,
                                 const BeamCoefficients& c,
                                 SpanCheckResult& r) {
  const float groove_cm = in.groove == Groove::kX2 ? s.X2_cm : s.X1_cm;
  // kN/m3 x mm is N/m2.
  r.concrete_N_m2 =
      store(Ext(in.concrete_kN_m3) * (Ext(in.slab_mm) + Ext(groove_cm) * 10));
  r.self_weight_N_m2 =
      in.self_weight
          ? store(Ext(kSteelWeight_kN_m3) * s.AL1P_mm * s.t_mm / s.B0_mm)
          : 0.0f;
  r.construction_N_m2 = in.construction_N_m2;
  r.total_N_m2 =
      store(Ext(r.concrete_N_m2) + r.self_weight_N_m2 + r.construction_N_m2);
  const bool full = in.section == CheckSection::kFull;
  r.I_cm4 = full ? s.IXM_cm4 : s.IXME_cm4;
  r.Z_bottom_cm3 = full ? s.ZXM_cm3 : s.ZXME_cm3;
  r.Z_top_cm3 = full ? s.ZXM_top_cm3 : s.ZXME_top_cm3;

  const Ext w = r.total_N_m2;
  // E I in N mm2, over the load in N/mm and the coefficient.
  const Ext stiffness =
      Ext(in.young_N_mm2) * r.I_cm4 * kMm4PerCm4 * kMmPerM / (c.deflection * w);
  auto consider = [&r](float span, SpanLimit limit) {
    if (r.longest_by == SpanLimit::kNone || span < r.longest_span_mm) {
      r.longest_span_mm = span;
      r.longest_by = limit;
    }
  };
  if (in.fb_N_mm2) {
    const bool top = r.Z_top_cm3 < r.Z_bottom_cm3;
    const float Z = top ? r.Z_top_cm3 : r.Z_bottom_cm3;
    // M = c w L^2 (N m, L in m) and sigma = M / Z (N/mm2, Z in cm3).
    r.span_by_stress_mm =
        store(checked_sqrt(Ext(*in.fb_N_mm2) * Z / (larger(c.pos, c.neg) * w)) *
              kMmPerM);
    consider(r.span_by_stress_mm,
             top ? SpanLimit::kStressTop : SpanLimit::kStressBottom);
  }
  if (in.deflection_ratio) {
    // k w L^4 / (E I) = L / ratio.
    r.span_by_deflection_ratio_mm =
        store(apply(cube_root, stiffness / *in.deflection_ratio));
    consider(r.span_by_deflection_ratio_mm, SpanLimit::kDeflectionRatio);
  }
  if (in.deflection_max_mm) {
    // k w L^4 / (E I) = the absolute limit.
    r.span_by_deflection_max_mm =
        store(checked_sqrt(checked_sqrt(stiffness * *in.deflection_max_mm)));
    consider(r.span_by_deflection_max_mm, SpanLimit::kDeflectionMax);
  }
  if (r.longest_by != SpanLimit::kNone) {
    r.longest_span_mm =
        store(apply(round_down, Ext(r.longest_span_mm) / kSpanStep_mm) *
              kSpanStep_mm);
  }
}

// Fills the moments, stresses, deflection, ratios and the verdict of r at
// r.span_mm; throws the first fault.
void check_at_span(const SpanCheckInputs& in, const BeamCoefficients& c,
                   SpanCheckResult& r) {
  const Ext w = r.total_N_m2;
  const Ext L = r.span_mm;
  const Ext wL2 = w * L * L / (kMmPerM * kMmPerM);  // N m per metre
  r.M_pos_Nm = store(c.pos * wL2);
  r.M_neg_Nm = store(c.neg * wL2);
  const Ext M = larger(c.pos, c.neg) * wL2;
  r.stress_bottom_N_mm2 = store(M / r.Z_bottom_cm3);
  r.stress_top_N_mm2 = store(M / r.Z_top_cm3);
  r.deflection_mm = store(c.deflection * w / kMmPerM * L * L * L * L /
                          (Ext(in.young_N_mm2) * r.I_cm4 * kMm4PerCm4));
  if (in.fb_N_mm2) {
    r.stress_bottom_ratio = store(M / r.Z_bottom_cm3 / *in.fb_N_mm2);
    r.stress_top_ratio = store(M / r.Z_top_cm3 / *in.fb_N_mm2);
  }
  if (in.deflection_ratio && r.span_mm > 0) {
    r.deflection_ratio_ratio =
        store(Ext(r.deflection_mm) * *in.deflection_ratio / L);
  }
  if (in.deflection_max_mm) {
    r.deflection_max_ratio =
        store(Ext(r.deflection_mm) / *in.deflection_max_mm);
  }
  struct Check {
    bool on;
    float ratio;
    SpanLimit limit;
  };
  const Check checks[] = {
      {in.fb_N_mm2.has_value(), r.stress_bottom_ratio,
       SpanLimit::kStressBottom},
      {in.fb_N_mm2.has_value(), r.stress_top_ratio, SpanLimit::kStressTop},
      {in.deflection_ratio.has_value(), r.deflection_ratio_ratio,
       SpanLimit::kDeflectionRatio},
      {in.deflection_max_mm.has_value(), r.deflection_max_ratio,
       SpanLimit::kDeflectionMax},
  };
  float largest = -1;
  r.ok = true;
  for (const Check& check : checks) {
    if (!check.on) continue;
    if (check.ratio > 1) r.ok = false;
    if (check.ratio > largest) {
      largest = check.ratio;
      r.governing = check.limit;
    }
  }
}

}  // namespace

SpanCheckResult check_span(const SpanSection& s, const SpanCheckInputs& in) {
  SpanCheckResult r;
  const BeamCoefficients c = coefficients(in.supports);
  try {
    find_loads_and_longest_span(s, in, c, r);
    r.span_mm = in.span_mm ? *in.span_mm : r.longest_span_mm;
    check_at_span(in, c, r);
    if (!in.span_mm && !r.ok && r.longest_span_mm > 0) {
      // A closed form's root a whole 10 mm may round to a span whose stored
      // ratio is a unit above 1: the longest span is the one below it.
      r.longest_span_mm -= kSpanStep_mm;
      r.span_mm = r.longest_span_mm;
      check_at_span(in, c, r);
    }
    if (!in.span_mm) {
      // The longest span is the answer: its limit governs, and no span at
      // all meets no check.
      r.governing = r.longest_by;
      r.ok = r.longest_span_mm > 0;
    }
  } catch (const FaultError& e) {
    r = SpanCheckResult{};
    r.fault = e.fault;
  }
  return r;
}

namespace {

template <class Figures>
SpanSectionOrFault section_of(const DeckProfile& p, const Figures& f) {
  SpanSectionOrFault out;
  if (!f.ok()) {
    out.fault = f.fault;
    return out;
  }
  if (!f.top.found) {
    out.fault = f.top.fault;
    return out;
  }
  SpanSection& s = out.section;
  s.X1_cm = f.grooves.X1;
  s.X2_cm = f.grooves.X2;
  s.IXM_cm4 = f.section.IXM;
  s.ZXM_cm3 = f.section.ZXM;
  s.ZXM_top_cm3 = f.top.ZXM;
  s.IXME_cm4 = f.section.IXME;
  s.ZXME_cm3 = f.section.ZXME;
  s.ZXME_top_cm3 = f.top.ZXME;
  s.AL1P_mm = f.section.AL1P;
  s.t_mm = p.t;
  s.B0_mm = p.B0;
  return out;
}

}  // namespace

SpanSectionOrFault span_section(const DeckProfile& p,
                                const SteelDeckFigures& f) {
  return section_of(p, f);
}
SpanSectionOrFault span_section(const DeckProfile& p,
                                const CoatedDeckFigures& f) {
  return section_of(p, f);
}

}  // namespace core
