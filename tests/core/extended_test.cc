/*
 * Checks the Ext arithmetic from the outside: formulas are built from Ext operands, and store or
 * one of the stored_ functions turns the result into a float or throws a FaultError. The fault
 * tests wrap such a formula in a lambda and hand it to the fixture, which reduces the outcome to a
 * name to compare. What they pin down is which fault wins when several occur, and that an overflow
 * is not lost in later operations. The remaining tests compare values, down to the bit pattern for
 * the stored functions.
 */
#include "core/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/fault_names.h"

namespace core {
namespace {

class ExtendedTest : public ::testing::Test {
 protected:
  // Runs the formula for its fault alone and drops the value it returns. The formula has to end in
  // store or a stored_ function, since a fault carried inside an Ext shows up here once it is
  // thrown.
  template <typename F>
  std::string fault_of(F formula) {
    try {
      formula();
    } catch (const FaultError& f) {
      return core_test::fault_name(f.fault);
    }
    // Differs from the empty string that fault_name gives for kNone, so a normal return can't be
    // confused with a thrown kNone.
    return "none";
  }
};

TEST_F(ExtendedTest, TrappedConditions) {
  const float zero = 0, one = 1, big = FLT_MAX;
  EXPECT_EQ(fault_of([&] { return store(Ext(one) / zero); }), "divide by 0");
  EXPECT_EQ(fault_of([&] { return store(Ext(zero) / zero); }), "invalid");
  // Twice FLT_MAX, about 6.8e38, still fits the extended range, so this overflow arises when the
  // value is narrowed to float.
  EXPECT_EQ(fault_of([&] { return store(Ext(big) * 2); }), "overflow");
  EXPECT_EQ(fault_of([&] { return store(checked_sqrt(Ext(-one))); }), "sqrt");
  EXPECT_EQ(fault_of([&] { return store(checked_asin(Ext(1.0000001f))); }),
            "asin");
}

// A value past the extended range: 130 factors of FLT_MAX pass 10^4932.
Ext beyond_range(float sign) {
  // The starting value and 130 multiplications make 131 factors of nearly 2^128, about 2^16768,
  // where the extended range ends at 2^16384. The factors are positive, so the sign survives.
  Ext x = Ext(sign * FLT_MAX);
  for (int i = 0; i < 130; ++i) x = x * FLT_MAX;
  return x;
}

TEST_F(ExtendedTest, AnExtendedOverflowIsReportedInItsPlaceInTheOrder) {
  const float zero = 0, one = 1;
  // Built outside fault_of: the multiplications must carry the overflow along without throwing, or
  // the test would end here.
  const Ext huge = beyond_range(1), minus_huge = beyond_range(-1);
  struct Case {
    const char* formula;
    std::function<float()> run;
    const char* fault;
  };
  const Case cases[] = {
      // Operations that would turn the overflow into a NaN or a finite value.
      {"huge * 0", [&] { return store(huge * zero); }, "overflow"},
      {"-huge * 0", [&] { return store(minus_huge * zero); }, "overflow"},
      {"huge - huge", [&] { return store(huge - huge); }, "overflow"},
      {"1 / huge", [&] { return store(Ext(one) / huge); }, "overflow"},
      {"1 / -huge", [&] { return store(Ext(one) / minus_huge); }, "overflow"},
      {"atan(huge)", [&] { return stored_atan(huge); }, "overflow"},
      {"sin(huge)", [&] { return stored_sin(huge); }, "overflow"},
      {"atan(huge) direct", [&] { return store(atan(huge)); }, "overflow"},
      // The overflow before a later operation's own fault, and after an
      // earlier one's.
      {"huge / 0", [&] { return store(huge / zero); }, "overflow"},
      {"huge + 1 / 0", [&] { return store(huge + Ext(one) / zero); },
       "overflow"},
      {"1 / 0 + huge", [&] { return store(Ext(one) / zero + huge); },
       "divide by 0"},
      {"0 / 0 * huge", [&] { return store(Ext(zero) / zero * huge); },
       "invalid"},
      {"sqrt(-huge)", [&] { return store(checked_sqrt(minus_huge)); },
       "overflow"},
      {"sqrt(huge)", [&] { return store(checked_sqrt(huge)); }, "overflow"},
      {"asin(huge)", [&] { return stored_asin(huge); }, "overflow"},
      {"asin(-huge) direct", [&] { return store(checked_asin(minus_huge)); },
       "overflow"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fault_of(c.run), c.fault) << c.formula;
  }
}

TEST_F(ExtendedTest, BoundariesPassSilently) {
  const float one = 1, tiny = FLT_MIN;
  EXPECT_EQ(fault_of([&] { return store(checked_asin(Ext(one))); }), "none");
  EXPECT_EQ(fault_of([&] { return store(checked_asin(-Ext(one))); }), "none");
  EXPECT_EQ(fault_of([&] { return store(checked_sqrt(Ext(0))); }), "none");
  // Underflow gives 0 without a report.
  EXPECT_EQ(store(Ext(tiny) * tiny), 0.0f);
  // An extended intermediate beyond the float range is no fault by itself.
  EXPECT_EQ(store(Ext(FLT_MAX) * 4 / 8), FLT_MAX / 2);
}

TEST_F(ExtendedTest, FirstFaultInEvaluationOrderDecides) {
  // C++ leaves open which operand of + is computed first, so the expected names hold only if the
  // left operand's fault wins when the two are combined, whichever was computed first.
  const float zero = 0, one = 1;
  // 0/0 comes before 1/0 when read left to right.
  EXPECT_EQ(fault_of([&] { return store(Ext(zero) / zero + Ext(one) / zero); }),
            "invalid");
  EXPECT_EQ(fault_of([&] { return store(Ext(one) / zero + Ext(zero) / zero); }),
            "divide by 0");
}

TEST_F(ExtendedTest, FormulasCarryExtendedPrecision) {
  // 1 + 2^-30 - 1 is lost in float but kept in the 64-bit significand.
  const float one = 1, small = 0x1p-30f;
  // The sum needs 31 significant bits; a float has 24 and would round it back to 1, giving 0 after
  // the subtraction.
  EXPECT_EQ(store(Ext(one) + small - one), small);
  EXPECT_EQ(store(Ext(kPi)), 3.14159250259399414f);
}

TEST_F(ExtendedTest, StoredFunctionsEqualTheExtendedOnes) {
  struct Function {
    const char* name;
    // The pointer types pick the overload: stored_sin is listed twice, once taking an Ext and once
    // a float.
    float (*stored)(Ext);
    float (*stored_float)(float);
    Ext (*extended)(Ext);
    long double domain;  // the largest |x| it takes
  };
  const Function functions[] = {
      {"sin", &stored_sin, &stored_sin, &sin, 1e9L},
      {"cos", &stored_cos, &stored_cos, &cos, 1e9L},
      {"tan", &stored_tan, &stored_tan, &tan, 1e9L},
      {"atan", &stored_atan, &stored_atan, &atan, 1e9L},
      {"asin", &stored_asin, &stored_asin, &checked_asin, 1}};
  // The angles of profiles, the edges of the double-precision range, and
  // arguments beyond it or not exact in a double.
  std::vector<Ext> arguments = {Ext(0),
                                Ext(-0.0f),
                                Ext(0) * 2,
                                Ext(FLT_MIN),
                                Ext(-FLT_MIN),
                                Ext(1.5f),
                                Ext(std::nextafter(1.5f, 2.0f)),
                                Ext(kPi) / 2,
                                Ext(kPi),
                                Ext(3.0f),
                                Ext(1.0f) / 3,
                                Ext(-0.75f)};
  std::vector<float> float_arguments = {
      0.0f, -0.0f,  FLT_MIN, -FLT_MIN, 1.5f, std::nextafter(1.5f, 2.0f),
      3.0f, -0.75f, kPi};
  std::mt19937 random(20261221);
  // Reaches just past pi/2, about 1.5708, so tan is tried on both sides of its pole; the doubled
  // angles go up to 3.2.
  std::uniform_real_distribution<float> angle(-1.6f, 1.6f);
  for (int i = 0; i < 300000; ++i) {
    const float a = angle(random);
    float_arguments.push_back(a);
    arguments.push_back(Ext(a));
    arguments.push_back(Ext(a) * 2);
    arguments.push_back(Ext(a) / 3);  // not exact in a double
  }
  for (const Function& f : functions) {
    int differences = 0;
    for (const Ext& x : arguments) {
      // In practice this skips arguments for asin alone, such as 1.5. Outside its domain it would
      // throw, and nothing in this loop catches that.
      if (x.value() > f.domain || x.value() < -f.domain) continue;
      // Bit for bit: a zero keeps its sign.
      if (std::bit_cast<std::uint32_t>(f.stored(x)) !=
          std::bit_cast<std::uint32_t>(store(f.extended(x)))) {
        // Counted instead of reported one by one, so a broken function gives one message, not up
        // to hundreds of thousands.
        ++differences;
      }
    }
    for (const float x : float_arguments) {
      if (x > f.domain || x < -f.domain) continue;
      if (std::bit_cast<std::uint32_t>(f.stored_float(x)) !=
          std::bit_cast<std::uint32_t>(store(f.extended(Ext(x))))) {
        ++differences;
      }
    }
    EXPECT_EQ(differences, 0) << f.name;
  }
}

TEST_F(ExtendedTest, StoredFunctionsRaiseTheArgumentsFault) {
  const float zero = 0, one = 1;
  EXPECT_EQ(fault_of([&] { return stored_sin(Ext(one) / zero); }),
            "divide by 0");
  EXPECT_EQ(fault_of([&] { return stored_cos(Ext(zero) / zero); }), "invalid");
  EXPECT_EQ(fault_of([&] { return stored_tan(checked_sqrt(-Ext(one))); }),
            "sqrt");
  EXPECT_EQ(fault_of([&] { return stored_atan(Ext(one) / zero); }),
            "divide by 0");
  // Here the argument is sound and the fault is the function's own: 1.0000001f is the next float
  // above 1.
  EXPECT_EQ(fault_of([&] { return stored_asin(Ext(1.0000001f)); }), "asin");
}

}  // namespace
}  // namespace core
