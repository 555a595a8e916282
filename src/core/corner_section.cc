/*
 * Integrates area, first moment and second moment over an annular sector in closed form.
 * corner_section_in takes the powers of both radii from running_powers, converts the angles to
 * radians and combines them; corner_section is the same on the tagged arithmetic. Which values are
 * rounded to float, and when, is part of the result.
 */
#include "core/corner_section.h"

#include "core/extended.h"

namespace core {
namespace {

constexpr float kTwoThirds = 2.0f / 3.0f;  // 0.6666667, the nearest float

// x, x*x, x*x*x, x*x*x*x as a running product that starts from `first`
// (extended) and multiplies by the float `x`; each power is stored rounded.
struct Powers {
  float p2, p3, p4;
};
template <class X>
Powers running_powers(X first, float x) {
  // p itself is never rounded, so p4 is not the stored p3 times x.
  X p = first * x;
  Powers out{};
  out.p2 = store(p);
  p = p * x;
  out.p3 = store(p);
  p = p * x;
  out.p4 = store(p);
  return out;
}

}  // namespace

template <class X>
CornerProperties corner_section_in(float t, float r, float first_angle,
                                   float second_angle, float e) {
  const float f = store(X(kPi) / 180);
  const Powers rp = running_powers(X(r), r);
  const X ro_extended = X(t) + r;
  const float ro = store(ro_extended);
  const Powers op = running_powers(ro_extended, ro);

  const float th1 = store(X(first_angle) * f);
  const float th2 = store(X(second_angle) * f);
  const float sin_th1 = stored_sin(th1);
  const float sin_2th1 = stored_sin(X(th1) * 2);
  const float sin_th2 = stored_sin(th2);
  const float sin_2th2 = stored_sin(X(th2) * 2);
  const X total_angle = X(th2) + th1;

  CornerProperties out{};
  // With t = r = 1, angles 0 and 90 and e = 0, A is (4 - 1) * 1.5708 / 2 = 2.356.
  out.A = store((X(op.p2) - rp.p2) * total_angle / 2);
  const float S1 = store(X(sin_th2) + sin_th1);
  const float X3 = store(X(op.p3) - rp.p3);
  out.Q = store(X(X3) * S1 / 3 + X(out.A) * e);
  // Shifts the axis by e: the sector's own moment, plus 2e times its first moment X3 * S1 / 3
  // (hence the two thirds), plus e * e * A.
  out.I = store((X(op.p4) - rp.p4) *
                    (X(0.5f) * (X(sin_2th2) + sin_2th1) + total_angle) / 8 +
                X(X3) * S1 * e * kTwoThirds + X(e) * e * out.A);
  return out;
}

// The template's body is visible only here, so an arithmetic type used elsewhere needs its own
// instantiation.
template CornerProperties corner_section_in<Ext>(float t, float r,
                                                 float first_angle,
                                                 float second_angle, float e);
template CornerProperties corner_section_in<UntaggedExt>(float t, float r,
                                                         float first_angle,
                                                         float second_angle,
                                                         float e);

CornerProperties corner_section(float t, float r, float first_angle,
                                float second_angle, float e) {
  return corner_section_in<Ext>(t, r, first_angle, second_angle, e);
}

}  // namespace core
