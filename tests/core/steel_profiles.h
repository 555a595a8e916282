// The worked steel deck and the comparison of figures with the ones worked
// by hand, shared by the computation and the report tests.
#ifndef DECKPROP_TESTS_CORE_STEEL_PROFILES_H_
#define DECKPROP_TESTS_CORE_STEEL_PROFILES_H_

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/deck_profile.h"

namespace core_test {

// The worked deck: t 1.2, W 600, H 75, B0 200, B1 118, B2 58, F0 20, D 25.
inline core::DeckProfile worked_profile(std::string_view kind) {
  core::DeckProfile p;
  p.name.fill(' ');
  std::memcpy(p.name.data(), "DP-75 TEST", 10);
  std::memcpy(p.kind.data(), kind.data(), p.kind.size());
  p.t = 1.2f;
  p.W = 600;
  p.H = 75;
  p.B0 = 200;
  p.B1 = 118;
  p.B2 = 58;
  p.F0 = 20;
  p.D = 25;
  return p;
}

// The significant digits of a figure as written ("0.85120" has 5, "30.000"
// has 5).
inline int significant_digits(std::string_view figure) {
  int n = 0;
  bool leading = true;
  for (char c : figure) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++n;
  }
  return n;
}

// v rounded to the figure's significant digits, and the figure itself, as
// the same text form ("2.9721e+02"), so that a test shows both.
inline std::string rounded_like(double v, std::string_view figure) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", significant_digits(figure) - 1, v);
  return text;
}
inline std::string figure_text(std::string_view figure) {
  return rounded_like(std::stod(std::string(figure)), figure);
}

}  // namespace core_test

#endif  // DECKPROP_TESTS_CORE_STEEL_PROFILES_H_
