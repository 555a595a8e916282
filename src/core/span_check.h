// The deck as formwork: the wet concrete's load on a deck over equal spans,
// its moments, stresses at both fibres and deflection, the verdict against
// the engineer's limits, and the longest span that meets them.
//
// Per metre of the deck's width, a uniform load w over equal spans L:
//
//   supports  M+ (mid-span)  M- (over a support)  largest deflection
//   1         wL^2/8         0                    5wL^4/(384EI)
//   2         9wL^2/128      wL^2/8               wL^4/(185EI)
//   3         0.080wL^2      0.100wL^2            0.0069wL^4/(EI)
//
// Every result is a float, rounded when it is stored; each formula is
// evaluated in extended precision (core::Ext).  Pure and safe from any
// number of threads at once; a fault is a value.
#ifndef DECKPROP_CORE_SPAN_CHECK_H_
#define DECKPROP_CORE_SPAN_CHECK_H_

#include <optional>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/extended.h"
#include "core/steel_section.h"

namespace core {

// How the deck is supported: a simple span, or continuous over 2 or 3
// equal spans.
enum class Supports : unsigned char { kOne = 1, kTwo = 2, kThree = 3 };

// The section the check takes for both signs of the moment.
enum class CheckSection : unsigned char {
  k50t,  // the 50t effective section: IXME, ZXME (default)
  kFull  // the full section: IXM, ZXM
};

// The groove whose equivalent thickness the concrete fills: X1, or X2 for
// a deck laid the other way up.
enum class Groove : unsigned char { kX1 = 1, kX2 = 2 };

// A check of the span, or the limit that sets the longest span.
enum class SpanLimit : unsigned char {
  kNone,             // no limit is set
  kStressBottom,     // M / Z_bottom <= fb
  kStressTop,        // M / Z_top <= fb
  kDeflectionRatio,  // deflection <= L / ratio
  kDeflectionMax,    // deflection <= the absolute limit
};

// The engineer's inputs, each with its unit and default.  A limit that is
// empty is switched off.
struct SpanCheckInputs {
  float slab_mm = 0;             // concrete above the deck's top face (mm)
  std::optional<float> span_mm;  // the span to check; empty: the longest
  Supports supports = Supports::kOne;
  CheckSection section = CheckSection::k50t;
  Groove groove = Groove::kX1;
  float concrete_kN_m3 = 24;            // wet concrete with its reinforcement
  bool self_weight = true;              // the deck's own weight, 77 kN/m3 steel
  float construction_N_m2 = 1470;       // working load of placing the concrete
  float young_N_mm2 = 205000;           // E of the steel
  std::optional<float> fb_N_mm2 = 205;  // allowable bending stress
  std::optional<float> deflection_ratio = 180;  // deflection <= L / ratio
  std::optional<float> deflection_max_mm = 20;  // deflection <= this (mm)
};

// The figures of an evaluated deck that the check reads, per metre of
// width, in the report's units.
struct SpanSection {
  float X1_cm = 0;         // groove's equivalent concrete thickness
  float X2_cm = 0;         // the same under the rib
  float IXM_cm4 = 0;       // full section
  float ZXM_cm3 = 0;       // full section, bottom fibre
  float ZXM_top_cm3 = 0;   // full section, top fibre
  float IXME_cm4 = 0;      // 50t section
  float ZXME_cm3 = 0;      // 50t section, bottom fibre
  float ZXME_top_cm3 = 0;  // 50t section, top fibre
  float AL1P_mm = 0;       // developed length of one pitch
  float t_mm = 0;          // nominal thickness
  float B0_mm = 0;         // pitch
};

// The check's figures of an evaluated deck; kNone in `fault` when it has
// them all (the evaluation and the top fibre's moduli without a fault),
// else the first fault.
struct SpanSectionOrFault {
  SpanSection section{};
  Fault fault = Fault::kNone;
};
SpanSectionOrFault span_section(const DeckProfile& p,
                                const SteelDeckFigures& f);
SpanSectionOrFault span_section(const DeckProfile& p,
                                const CoatedDeckFigures& f);

inline constexpr float kSteelWeight_kN_m3 = 77;  // self-weight of the steel
inline constexpr float kSpanStep_mm = 10;  // the longest span rounded down

// Everything the check finds.  Loads in N/m2, moments in N m per metre of
// width, stresses in N/mm2, lengths in mm; a ratio is the figure over its
// limit (at most 1 meets it), 0 when the limit is off.
struct SpanCheckResult {
  float concrete_N_m2 = 0;      // concrete_kN_m3 x (slab + X1 or X2)
  float self_weight_N_m2 = 0;   // 77 kN/m3 x AL1P t / B0, or 0
  float construction_N_m2 = 0;  // as given
  float total_N_m2 = 0;         // w
  float I_cm4 = 0;              // the section's second moment
  float Z_bottom_cm3 = 0;       // the section's moduli
  float Z_top_cm3 = 0;
  float span_mm = 0;              // the span checked: given, or the longest
  float M_pos_Nm = 0;             // mid-span moment
  float M_neg_Nm = 0;             // moment over a support (0 for one span)
  float stress_bottom_N_mm2 = 0;  // max(M+, M-) / Z_bottom
  float stress_top_N_mm2 = 0;     // max(M+, M-) / Z_top
  float stress_bottom_ratio = 0;  // over fb
  float stress_top_ratio = 0;
  float deflection_mm = 0;
  float deflection_ratio_ratio = 0;  // deflection over L / ratio
  float deflection_max_ratio = 0;    // deflection over the absolute limit
  // The longest span each limit allows (closed form, not rounded; 0 when
  // the limit is off), and the smallest rounded down to 10 mm (0 when every
  // limit is off: no span is longest).
  float span_by_stress_mm = 0;
  float span_by_deflection_ratio_mm = 0;
  float span_by_deflection_max_mm = 0;
  float longest_span_mm = 0;
  SpanLimit longest_by = SpanLimit::kNone;  // the limit of the longest span
  bool ok = false;                          // every check met
  SpanLimit governing = SpanLimit::kNone;   // largest ratio, or longest_by
  Fault fault = Fault::kNone;               // the first fault; then no more
};

// The check of a deck's section under the inputs.  Without a span it checks
// at the longest span (a span of 0 meets no check: NG).  The inputs are the
// front-end's to validate; whatever they are, the result is a value.
SpanCheckResult check_span(const SpanSection& s, const SpanCheckInputs& in);

}  // namespace core

#endif  // DECKPROP_CORE_SPAN_CHECK_H_
