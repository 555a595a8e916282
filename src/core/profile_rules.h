// What a profile must be to be a deck plate at all: the rules every
// front-end refuses a profile by, whatever the dialogue would compute for
// it.  Some need only the profile; the rest need the section it makes (the
// bends and the web's slope), and are checked once it is evaluated.
#ifndef DECKPROP_CORE_PROFILE_RULES_H_
#define DECKPROP_CORE_PROFILE_RULES_H_

#include <array>
#include <cstddef>
#include <optional>

#include "core/deck_profile.h"

namespace core {

// The dimensions in the profile's order: t, W, H, B0, B1, B2, F0, D.
enum class Dimension : unsigned char { kT, kW, kH, kB0, kB1, kB2, kF0, kD };
inline constexpr std::size_t kDimensionCount = 8;

// The dimension's value in the profile.
float dimension_value(const DeckProfile& p, Dimension d);
// Sets it.
void set_dimension(DeckProfile& p, Dimension d, float value);

enum class ProfileRule : unsigned char {
  // From the profile alone.
  kAboveZero,     // t, H and B0 are more than 0
  kNotNegative,   // W, B1, B2, F0 and D are 0 or more
  kGrooveTop,     // B1 is less than B0: the groove is narrower than a pitch
  kGrooveBottom,  // B2 is less than B0
  kHeight,        // H is more than twice t
  // From the section.
  kWebRises,     // the web slopes up: t is not too large for H and C
  kUpperFlange,  // the bends fit the upper flange (FT >= RO tan TH)
  kLowerFlange,  // ... the lower flange (FB >= RO tan TH)
  kWebLength,    // ... and the web (LW >= 0)
};

// A rule the profile breaks, and the dimension it is shown by.
struct RuleBreach {
  ProfileRule rule;
  Dimension dimension;
};

// The rules a profile breaks, in the order above, at most one a dimension.
struct RuleBreaches {
  std::array<RuleBreach, kDimensionCount> list{};
  std::size_t count = 0;

  bool empty() const { return count == 0; }
  const RuleBreach* begin() const { return list.data(); }
  const RuleBreach* end() const { return list.data() + count; }
};

// The rules of the profile alone that p breaks; without the thickness's
// (t above 0, H above 2t) when `thickness_known` is false, for a sweep
// that gives each thickness later.
RuleBreaches check_profile(const DeckProfile& p, bool thickness_known = true);

// What the rules of the section read of it.
struct SectionShape {
  double sin2;  // SINTH2: the web's slope
  double tan1;  // TANTH: tan of half the bend angle
  double RO;    // outer bend radius
  double FT;    // half upper flange
  double FB;    // half lower flange
  double LW;    // straight web length at mid-thickness
};

// The first rule of the section that the shape breaks, if any.
std::optional<RuleBreach> check_section_shape(const SectionShape& s);

// The same for a profile's evaluated section: `Section` is
// SteelSectionResults or CoatedSectionResults.
template <class Section>
std::optional<RuleBreach> check_section(const Section& s) {
  const auto d = [](float v) { return static_cast<double>(v); };
  return check_section_shape(
      {d(s.SINTH2), d(s.TANTH), d(s.RO), d(s.FT), d(s.FB), d(s.LW)});
}

}  // namespace core

#endif  // DECKPROP_CORE_PROFILE_RULES_H_
