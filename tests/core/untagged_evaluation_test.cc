// The evaluations run the formulas untagged and read the fault flags once
// per deck: over a grid of profiles that raises every fault at every stage,
// and over random ones, they give what the tagged evaluation gives, bit for
// bit, with the same fault and the same stage, and they leave this thread's
// floating-point flags as they found them.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/fault_names.h"
#include "core/steel_section.h"
#include "core/worked_profiles.h"

namespace core {
namespace {

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every figure's bits, the fault and the stage.
template <class Figures>
void expect_same(const Figures& fast, const Figures& tagged,
                 const DeckProfile& p, float Teq) {
  const bool figures_same = same_bits(fast.section, tagged.section) &&
                            same_bits(fast.A0E, tagged.A0E) &&
                            same_bits(fast.CY0E, tagged.CY0E) &&
                            same_bits(fast.degrees, tagged.degrees) &&
                            same_bits(fast.working, tagged.working) &&
                            same_bits(fast.keys, tagged.keys) &&
                            same_bits(fast.sheet, tagged.sheet) &&
                            same_bits(fast.grooves, tagged.grooves);
  EXPECT_TRUE(figures_same && fast.fault == tagged.fault &&
              fast.stopped_at == tagged.stopped_at)
      << "t " << p.t << " W " << p.W << " H " << p.H << " B0 " << p.B0 << " B1 "
      << p.B1 << " B2 " << p.B2 << " F0 " << p.F0 << " D " << p.D << " Teq "
      << Teq << " kind " << as_text(p.kind) << ": fault "
      << core_test::fault_name(fast.fault) << " at "
      << static_cast<int>(fast.stopped_at) << ", tagged "
      << core_test::fault_name(tagged.fault) << " at "
      << static_cast<int>(tagged.stopped_at)
      << (figures_same ? "" : "; figures differ");
}

// Which faults, at which stages, a set of evaluations met.
using Outcomes = std::set<std::pair<Fault, Stage>>;

void compare(const DeckProfile& p, Outcomes& steel, Outcomes& coated) {
  const SteelDeckFigures s = evaluate_steel_deck_tagged(p);
  expect_same(evaluate_steel_deck(p), s, p, 0);
  steel.insert({s.fault, s.stopped_at});
  for (const float Teq : {0.044f, 0.0f}) {
    const CoatedDeckFigures c = evaluate_coated_deck_tagged(p, Teq);
    expect_same(evaluate_coated_deck(p, Teq), c, p, Teq);
    coated.insert({c.fault, c.stopped_at});
  }
}

constexpr float kHuge = 3e38f;  // near the float range's end
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(UntaggedEvaluationTest, GridWithEveryFaultGivesTheTaggedFigures) {
  Outcomes steel;
  Outcomes coated;
  // clang-format off
  const float ts[] = {0, 0.4f, 1.2f, 3.2f, 37.5f, 40, 100, 1e20f};  // 37.5 = H/2
  const float Hs[] = {0, 1e-30f, 10, 75, 1e20f, kHuge};
  const std::pair<float, float> grooves[] = {  // B1, B2
      {118, 58}, {58, 58}, {58, 118}, {0, 0}};
  const float B0s[] = {200, 0, 1e-38f};
  const float Ws[] = {600, kHuge};
  const float Ds[] = {25, kHuge};
  // clang-format on
  for (const char* kind : {"DECK", "KEYS"}) {
    for (const float t : ts) {
      for (const float H : Hs) {
        for (const auto& [B1, B2] : grooves) {
          for (const float B0 : B0s) {
            for (const float W : Ws) {
              for (const float D : Ds) {
                // F0 as D: both huge overflow the sheet width.
                compare(coated_deck_test::make_profile(kind, t, W, H, B0, B1,
                                                       B2, D, D),
                        steel, coated);
              }
            }
          }
        }
      }
    }
  }
  // The grid meets these faults at these stages (each, both decks): a
  // fault that the untagged run missed would have shown above.
  const std::pair<Fault, Stage> met[] = {
      {Fault::kNone, Stage::kDone},
      {Fault::kDivideByZero, Stage::kSection},     // H = 0
      {Fault::kInvalid, Stage::kSection},          // H = 0, B1 = B2
      {Fault::kAsinDomain, Stage::kSection},       // t > H / 2
      {Fault::kOverflow, Stage::kSection},         // H 3e38
      {Fault::kOverflow, Stage::kKeysSheetWidth},  // D 3e38, KEYS
      {Fault::kOverflow, Stage::kSheetWidth},      // F0, D 3e38, DECK
  };
  for (const auto& outcome : met) {
    EXPECT_TRUE(steel.contains(outcome))
        << "steel: " << core_test::fault_name(outcome.first) << " at "
        << static_cast<int>(outcome.second);
    EXPECT_TRUE(coated.contains(outcome))
        << "coated: " << core_test::fault_name(outcome.first) << " at "
        << static_cast<int>(outcome.second);
  }
}

// Inputs the untagged arithmetic cannot take: the tagged evaluation alone
// answers them.
TEST(UntaggedEvaluationTest, InputsNotFiniteGiveTheTaggedFigures) {
  Outcomes steel;
  Outcomes coated;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float bad : {kInf, -kInf, nan}) {
    for (int field = 0; field < 8; ++field) {
      DeckProfile p = coated_deck_test::make_profile("KEYS", 1.2f, 600, 75, 200,
                                                     118, 58, 20, 25);
      float* const fields[] = {&p.t,  &p.W,  &p.H,  &p.B0,
                               &p.B1, &p.B2, &p.F0, &p.D};
      *fields[field] = bad;
      compare(p, steel, coated);
    }
    const DeckProfile worked = coated_deck_test::make_profile(
        "DECK", 1.2f, 600, 75, 200, 118, 58, 20, 25);
    const CoatedDeckFigures c = evaluate_coated_deck_tagged(worked, bad);
    expect_same(evaluate_coated_deck(worked, bad), c, worked, bad);
  }
  EXPECT_FALSE(steel.contains({Fault::kNone, Stage::kDone}));
}

// A float of random bits: every exponent, subnormals and both signs, but
// finite.
float random_float(std::mt19937& rng) {
  for (;;) {
    const std::uint32_t bits = static_cast<std::uint32_t>(rng());
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) return f;
  }
}

TEST(UntaggedEvaluationTest, RandomProfilesGiveTheTaggedFigures) {
  std::mt19937 rng(20261221);
  std::uniform_real_distribution<float> near(0.5f, 2.0f);
  Outcomes steel;
  Outcomes coated;
  for (int i = 0; i < 4000; ++i) {
    DeckProfile p = coated_deck_test::make_profile(
        i % 2 == 0 ? "DECK" : "KEYS", 1.2f, 600, 75, 200, 118, 58, 20, 25);
    float* const fields[] = {&p.t,  &p.W,  &p.H,  &p.B0,
                             &p.B1, &p.B2, &p.F0, &p.D};
    for (float* f : fields) {
      // Half the fields near the worked profile's, the rest anything.
      *f = rng() % 2 == 0 ? *f * near(rng) : random_float(rng);
    }
    compare(p, steel, coated);
  }
  EXPECT_GT(steel.size(), 2U);  // faults among them, not only clean decks
}

TEST(UntaggedEvaluationTest, LeavesThisThreadsFlagsAsItFoundThem) {
  constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  const DeckProfile clean = coated_deck_test::make_profile(
      "DECK", 1.2f, 600, 75, 200, 118, 58, 20, 25);
  const DeckProfile faulting = coated_deck_test::make_profile(
      "DECK", 1.2f, 600, 0, 200, 118, 58, 20, 25);  // H = 0
  struct Case {
    int before;
    const DeckProfile* p;
  };
  const Case cases[] = {
      {0, &clean},
      {0, &faulting},
      {FE_OVERFLOW, &clean},
      {FE_DIVBYZERO | FE_INVALID, &faulting},
      {FE_INVALID, &faulting},
  };
  for (const Case& c : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    if (c.before != 0) std::feraiseexcept(c.before);
    const SteelDeckFigures f = evaluate_steel_deck(*c.p);
    EXPECT_EQ(std::fetestexcept(kFaults), c.before)
        << "flags before " << c.before << ", H " << c.p->H;
    // A flag set before the evaluation is not taken for a fault of it.
    EXPECT_EQ(f.ok(), c.p == &clean) << "flags before " << c.before;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace core
