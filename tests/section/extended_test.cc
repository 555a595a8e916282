#include "section/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace section {
namespace {

// A fault as the test's handlers report it.
struct Fault {
  std::string what;
};

void throw_arithmetic(ArithmeticFault f) {
  static const char* const kNames[] = {"invalid", "divide by 0", "overflow"};
  throw Fault{kNames[static_cast<int>(f)]};
}
void throw_domain(const char* function) { throw Fault{function}; }

class ExtendedTest : public ::testing::Test {
 protected:
  void SetUp() override { set_fault_handlers(&throw_arithmetic, &throw_domain); }
  void TearDown() override { set_fault_handlers(nullptr, nullptr); }

  template <typename F>
  std::string fault_of(F formula) {
    try {
      formula();
    } catch (const Fault& f) {
      return f.what;
    }
    return "none";
  }
};

TEST_F(ExtendedTest, TrappedConditions) {
  const float zero = 0, one = 1, big = FLT_MAX;
  EXPECT_EQ(fault_of([&] { return store(Ext(one) / zero); }), "divide by 0");
  EXPECT_EQ(fault_of([&] { return store(Ext(zero) / zero); }), "invalid");
  EXPECT_EQ(fault_of([&] { return store(Ext(big) * 2); }), "overflow");
  EXPECT_EQ(fault_of([&] { return store(checked_sqrt(Ext(-one))); }), "sqrt");
  EXPECT_EQ(fault_of([&] { return store(checked_asin(Ext(1.0000001f))); }), "asin");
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
  EXPECT_EQ(store(Ext(one) + small - one), small);
  EXPECT_EQ(store(Ext(kPi)), 3.14159250259399414f);
}

}  // namespace
}  // namespace section
