// Many profiles, faulting ones among them, evaluated from several threads at
// once: each result is the one the same profile gives alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "core/worked_profiles.h"

namespace core {
namespace {

// A sweep around the worked profile, with every kind of fault in it.
std::vector<DeckProfile> profiles() {
  std::vector<DeckProfile> out;
  for (int i = 0; i < 3000; ++i) {
    DeckProfile p = coated_deck_test::make_profile(
        i % 2 == 0 ? "DECK" : "KEYS",
        0.6f + 0.01f * static_cast<float>(i % 140), 600,
        75 + static_cast<float>(i % 7), 200, 118, 58, 20, 25);
    switch (i % 10) {
      case 3:
        p.H = 0;  // division by zero, or 0/0 with upright webs
        if (i % 20 == 3) p.B1 = p.B2;
        break;
      case 5:
        p.t = 100;  // an arcsine out of its domain
        break;
      case 7:
        p.H = 1e30f;  // an overflow
        break;
      case 9:
        p.t = 6;  // the last web's root out of its domain, late
        p.H = 10;
        p.B1 = p.B2 = 50;
        break;
      default:
        break;
    }
    out.push_back(p);
  }
  return out;
}

// The same bits in every figure (the groups hold only floats), and the same
// fault at the same step.
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
template <class Figures>
bool same(const Figures& a, const Figures& b) {
  return same_bits(a.section, b.section) && same_bits(a.A0E, b.A0E) &&
         same_bits(a.CY0E, b.CY0E) && same_bits(a.degrees, b.degrees) &&
         same_bits(a.working, b.working) && same_bits(a.keys, b.keys) &&
         same_bits(a.sheet, b.sheet) && same_bits(a.grooves, b.grooves) &&
         a.fault == b.fault && a.stopped_at == b.stopped_at;
}

TEST(ConcurrentEvaluationTest, ThreadsGetWhatEachProfileGivesAlone) {
  const std::vector<DeckProfile> all = profiles();
  std::vector<SteelDeckFigures> steel_alone;
  std::vector<CoatedDeckFigures> coated_alone;
  for (const DeckProfile& p : all) {
    steel_alone.push_back(evaluate_steel_deck(p));
    coated_alone.push_back(evaluate_coated_deck(p, 0.044f));
  }
  std::size_t faults = 0;
  for (const SteelDeckFigures& f : steel_alone) faults += !f.ok();
  ASSERT_GT(faults, all.size() / 4);  // the faults are really there

  constexpr int kThreads = 8;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread walks the profiles from its own start, so that
      // different profiles are evaluated at the same time.
      for (std::size_t k = 0; k < all.size(); ++k) {
        const std::size_t i =
            (k + static_cast<std::size_t>(t) * 397) % all.size();
        if (!same(evaluate_steel_deck(all[i]), steel_alone[i])) ++mismatches[t];
        if (!same(evaluate_coated_deck(all[i], 0.044f), coated_alone[i])) {
          ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace core
