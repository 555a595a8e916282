// The profiles the drawing is tried on, and the steel and coated decks
// made from them.
#ifndef DECKPROP_TESTS_DRAW_TEST_PROFILES_H_
#define DECKPROP_TESTS_DRAW_TEST_PROFILES_H_

#include <algorithm>
#include <string_view>

#include "core/deck_profile.h"

namespace draw_test {

struct Dimensions {
  std::string_view what;
  double t, W, H, B0, B1, B2, F0, D;  // as typed
};

// clang-format off
inline constexpr Dimensions kProfiles[] = {
    {"worked",        1.2, 600,  75, 200, 118,  58, 20, 25},
    {"deep narrow",   1.6, 600, 150, 150,  60,  40, 20, 25},
    {"shallow wide",  0.8, 900,  25, 300, 200, 150, 30, 30},
    {"near vertical", 1.2, 600,  75, 200, 100,  98, 20, 25},
    {"dovetail",      1.2, 600,  50, 200,  60, 110, 20, 25},
    {"long web",      0.8, 600, 100, 200, 118,  58, 20, 25},
};
// clang-format on

inline core::DeckProfile profile(const Dimensions& d,
                                 std::string_view kind = "DECK",
                                 std::string_view name = "TEST DECK",
                                 std::string_view grade = "") {
  core::DeckProfile p;
  // Blanks go in first because the copy below writes only as many characters as the argument has:
  // "TEST DECK" sets nine and leaves the rest blank, while a name longer than the field is cut to
  // fit.
  p.name.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), p.name.size()),
              p.name.begin());
  // Exactly four characters are read with no check on the length, so kind must hold at least four,
  // as "DECK" and "KEYS" do.
  std::copy_n(kind.begin(), 4, p.kind.begin());
  p.grade.fill(' ');
  std::copy_n(grade.begin(), std::min(grade.size(), p.grade.size()),
              p.grade.begin());
  // Narrowing to float moves a value such as 1.2 by about 5e-8, so figures computed from p can be
  // compared with d only within a tolerance.
  p.t = static_cast<float>(d.t);
  p.W = static_cast<float>(d.W);
  p.H = static_cast<float>(d.H);
  p.B0 = static_cast<float>(d.B0);
  p.B1 = static_cast<float>(d.B1);
  p.B2 = static_cast<float>(d.B2);
  p.F0 = static_cast<float>(d.F0);
  p.D = static_cast<float>(d.D);
  return p;
}

}  // namespace draw_test

#endif  // DECKPROP_TESTS_DRAW_TEST_PROFILES_H_
