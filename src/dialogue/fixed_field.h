// The fixed-point field Fw.d.
#ifndef DECKPROP_DIALOGUE_FIXED_FIELD_H_
#define DECKPROP_DIALOGUE_FIXED_FIELD_H_

#include <cstddef>
#include <span>

namespace dialogue {

inline constexpr int kMaxFieldWidth = 132;  // a field never exceeds a record

// Writes v in w bytes with d decimals into out (at least w bytes) and returns
// w.  At most 7 significant digits, rounded half away from zero from the
// correctly rounded 16-digit expansion; no '0' before the point when d >= 1;
// w asterisks when the text does not fit.  1 <= w <= kMaxFieldWidth, d >= 0.
//   0.125 in F6.2     -> "   .13"
//   1234.5678 in F9.4 -> "1234.5680" (the eighth digit is written as 0)
//   -0.00004 in F8.4  -> "   .0000" (a field showing zero has no sign)
// With `copy`, the same w bytes go there too, stored rather than copied
// from out (so that nothing just stored is read back).
std::size_t format_fixed(float v, int w, int d, std::span<char> out,
                         char* copy = nullptr);

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_FIXED_FIELD_H_
