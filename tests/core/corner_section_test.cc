#include "core/corner_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace core {
namespace {

constexpr double kPiFloat = 3.1415925;  // the program's single-precision pi

// v rounded to n significant digits, as text ("2.44584e+00").
std::string significant(double v, int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", n - 1, v);
  return text;
}

TEST(CornerSectionTest, WorkedBend) {
  // The bend of a coated deck: t 1.156, r 1.222, 0 to 67.3474 degrees, its
  // centre 35.1 above the axis.
  const CornerProperties c = corner_section(1.156f, 1.222f, 0, 67.3474f, 35.1f);
  EXPECT_EQ(significant(c.A, 6), significant(2.44584, 6));
  EXPECT_EQ(significant(c.Q, 6), significant(89.4244, 6));
  EXPECT_EQ(significant(c.I, 6), significant(3269.98, 6));
}

TEST(CornerSectionTest, NoAngleNoSection) {
  for (float e : {0.0f, 35.1f, -12.5f}) {
    const CornerProperties c = corner_section(1.2f, 1.2f, 0, 0, e);
    EXPECT_EQ(c.A, 0) << "e = " << e;
    EXPECT_EQ(c.Q, 0) << "e = " << e;
    EXPECT_EQ(c.I, 0) << "e = " << e;
  }
}

TEST(CornerSectionTest, QuarterDiscOnTheAxis) {
  // r = 0, 0 to 90 degrees, centre on the axis: a quarter disc with one
  // straight edge along the axis.
  for (float t : {1.0f, 1.2f, 2.3f, 10.0f}) {
    const CornerProperties c = corner_section(t, 0, 0, 90, 0);
    const double tt = t;
    EXPECT_FLOAT_EQ(c.A, static_cast<float>(kPiFloat / 4 * tt * tt)) << t;
    EXPECT_FLOAT_EQ(c.Q, static_cast<float>(tt * tt * tt / 3)) << t;
    EXPECT_FLOAT_EQ(c.I, static_cast<float>(kPiFloat / 16 * tt * tt * tt * tt))
        << t;
  }
}

TEST(CornerSectionTest, FullRing) {
  const CornerProperties c = corner_section(1, 1, 180, 180, 0);
  EXPECT_EQ(significant(c.A, 6), significant(9.42478, 6));
  EXPECT_EQ(significant(c.I, 6), significant(11.7810, 6));
  EXPECT_LT(std::fabs(c.Q), 1e-6f);
}

TEST(CornerSectionTest, SwappedAnglesGiveTheSameSection) {
  struct Case {
    float first, second;
  };
  for (Case k : {Case{0, 67.3474f}, Case{10, 80}, Case{45, 135}}) {
    const CornerProperties a =
        corner_section(1.2f, 1.2f, k.first, k.second, 35);
    const CornerProperties b =
        corner_section(1.2f, 1.2f, k.second, k.first, 35);
    EXPECT_EQ(a.A, b.A) << k.first << " " << k.second;
    EXPECT_EQ(a.Q, b.Q) << k.first << " " << k.second;
    EXPECT_EQ(a.I, b.I) << k.first << " " << k.second;
  }
}

TEST(CornerSectionTest, CentreHeightShiftsTheMoments) {
  // Moving the centre by d away from the axis adds d*A to Q and
  // 2*d*Q + d*d*A to I; the area does not move.
  const CornerProperties base = corner_section(1.2f, 1.2f, 0, 67.3474f, 10);
  for (double d : {-10.0, 5.0, 25.0}) {
    const CornerProperties moved =
        corner_section(1.2f, 1.2f, 0, 67.3474f, static_cast<float>(10 + d));
    const double A = base.A, Q = base.Q, I = base.I;
    EXPECT_EQ(moved.A, base.A) << d;
    EXPECT_NEAR(moved.Q, Q + d * A, 1e-5 * (std::fabs(Q) + std::fabs(d * A)))
        << d;
    EXPECT_NEAR(moved.I, I + 2 * d * Q + d * d * A, 1e-5 * I) << d;
  }
}

}  // namespace
}  // namespace core
