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
Powers running_powers(Ext first, float x) {
  Ext p = first * x;
  Powers out{};
  out.p2 = store(p);
  p = p * x;
  out.p3 = store(p);
  p = p * x;
  out.p4 = store(p);
  return out;
}

}  // namespace

CornerProperties corner_section(float t, float r, float first_angle,
                                float second_angle, float e) {
  const float f = store(Ext(kPi) / 180);
  const Powers rp = running_powers(Ext(r), r);
  const Ext ro_extended = Ext(t) + r;
  const float ro = store(ro_extended);
  const Powers op = running_powers(ro_extended, ro);

  const float th1 = store(Ext(first_angle) * f);
  const float th2 = store(Ext(second_angle) * f);
  const float sin_th1 = stored_sin(th1);
  const float sin_2th1 = stored_sin(Ext(th1) * 2);
  const float sin_th2 = stored_sin(th2);
  const float sin_2th2 = stored_sin(Ext(th2) * 2);
  const Ext total_angle = Ext(th2) + th1;

  CornerProperties out{};
  out.A = store((Ext(op.p2) - rp.p2) * total_angle / 2);
  const float S1 = store(Ext(sin_th2) + sin_th1);
  const float X3 = store(Ext(op.p3) - rp.p3);
  out.Q = store(Ext(X3) * S1 / 3 + Ext(out.A) * e);
  out.I = store((Ext(op.p4) - rp.p4) *
                    (Ext(0.5f) * (Ext(sin_2th2) + sin_2th1) + total_angle) / 8 +
                Ext(X3) * S1 * e * kTwoThirds + Ext(e) * e * out.A);
  return out;
}

}  // namespace core
