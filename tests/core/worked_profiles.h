// The coated deck profiles worked by hand, shared by the computation and
// the report tests.
#ifndef DECKPROP_TESTS_CORE_WORKED_PROFILES_H_
#define DECKPROP_TESTS_CORE_WORKED_PROFILES_H_

#include <algorithm>
#include <string_view>

#include "core/deck_profile.h"

namespace coated_deck_test {

// A profile as the dialogue stores it: the name and the grade blank-filled.
inline core::DeckProfile make_profile(std::string_view kind, float t, float W,
                                      float H, float B0, float B1, float B2,
                                      float F0, float D,
                                      std::string_view name = "",
                                      std::string_view grade = "") {
  core::DeckProfile p;
  p.name.fill(' ');
  std::copy(name.begin(), name.end(), p.name.begin());
  std::copy(kind.begin(), kind.end(), p.kind.begin());
  p.grade.fill(' ');
  std::copy(grade.begin(), grade.end(), p.grade.begin());
  p.t = t;
  p.W = W;
  p.H = H;
  p.B0 = B0;
  p.B1 = B1;
  p.B2 = B2;
  p.F0 = F0;
  p.D = D;
  return p;
}

// t 1.2, H 75, grade ZPK80: the top half-flange is cut, the bottom one and
// the web are not.
inline core::DeckProfile zpk80_profile(std::string_view kind) {
  return make_profile(kind, 1.2f, 600, 75, 200, 118, 58, 20, 25,
                      "SAMPLE DECK 75", "ZPK80");
}

// t 0.8, H 100, grade ZPK120: both half-flanges and the web are cut.
inline core::DeckProfile zpk120_long_web_profile() {
  return make_profile("DECK", 0.8f, 600, 100, 200, 118, 58, 20, 25,
                      "SAMPLE DECK 100", "ZPK120");
}

}  // namespace coated_deck_test

#endif  // DECKPROP_TESTS_CORE_WORKED_PROFILES_H_
