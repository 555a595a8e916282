/*
 * Checks a profile in two stages: first its typed dimensions, then the shape of the section
 * evaluated from them. The first check collects breaches, at most one a dimension; the second
 * stops at the first one. Both read dimensions or shape values passed in and keep no state between
 * calls.
 */
#include "core/profile_rules.h"

#include <cmath>

namespace core {
namespace {

// Indexed by the Dimension enumerators, so the order must match that enum.
constexpr float DeckProfile::*kMembers[kDimensionCount] = {
    &DeckProfile::t,  &DeckProfile::W,  &DeckProfile::H,  &DeckProfile::B0,
    &DeckProfile::B1, &DeckProfile::B2, &DeckProfile::F0, &DeckProfile::D};

}  // namespace

float dimension_value(const DeckProfile& p, Dimension d) {
  return p.*kMembers[static_cast<std::size_t>(d)];
}

void set_dimension(DeckProfile& p, Dimension d, float value) {
  p.*kMembers[static_cast<std::size_t>(d)] = value;
}

RuleBreaches check_profile(const DeckProfile& p, bool thickness_known) {
  RuleBreaches out;
  std::array<bool, kDimensionCount> shown{};
  // Marking dimensions already shown keeps `count` within the list's eight slots.
  const auto breach = [&](ProfileRule rule, Dimension d) {
    const auto i = static_cast<std::size_t>(d);
    if (shown[i]) return;
    shown[i] = true;
    out.list[out.count++] = {rule, d};
  };
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (thickness_known && !(p.t > 0)) {
    breach(ProfileRule::kAboveZero, Dimension::kT);
  }
  for (const Dimension d : {Dimension::kH, Dimension::kB0}) {
    if (!(dimension_value(p, d) > 0)) breach(ProfileRule::kAboveZero, d);
  }
  for (const Dimension d : {Dimension::kW, Dimension::kB1, Dimension::kB2,
                            Dimension::kF0, Dimension::kD}) {
    if (!(dimension_value(p, d) >= 0)) breach(ProfileRule::kNotNegative, d);
  }
  // The comparisons below say nothing of a dimension already refused.
  if (!out.empty()) return out;
  if (!(p.B1 < p.B0)) breach(ProfileRule::kGrooveTop, Dimension::kB1);
  if (!(p.B2 < p.B0)) breach(ProfileRule::kGrooveBottom, Dimension::kB2);
  // Equality breaks the rule: t = 1.2 needs H above 2.4.
  if (thickness_known &&
      !(static_cast<double>(p.H) > 2 * static_cast<double>(p.t))) {
    breach(ProfileRule::kHeight, Dimension::kH);
  }
  return out;
}

// The slope comes first because the setback below needs a finite tangent. With RO = 3 and tan1 =
// 0.5 the setback is 1.5, so a flange of 1.5 passes and 1.4 does not.
std::optional<RuleBreach> check_section_shape(const SectionShape& s) {
  if (!(s.sin2 > 0) || !std::isfinite(s.tan1)) {
    return RuleBreach{ProfileRule::kWebRises, Dimension::kT};
  }
  // Each flat and the straight web keep a length of 0 or more once the
  // bends have taken their share.
  const double setback = s.RO * s.tan1;
  if (s.FT < setback)
    return RuleBreach{ProfileRule::kUpperFlange, Dimension::kB1};
  if (s.FB < setback)
    return RuleBreach{ProfileRule::kLowerFlange, Dimension::kB2};
  if (!(s.LW >= 0)) return RuleBreach{ProfileRule::kWebLength, Dimension::kH};
  return std::nullopt;
}

}  // namespace core
