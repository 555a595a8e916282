// Profiles, fault catching and figure comparison shared by the steel deck
// tests.
#ifndef DECKPROP_TESTS_STEEL_DECK_STEEL_TEST_SUPPORT_H_
#define DECKPROP_TESTS_STEEL_DECK_STEEL_TEST_SUPPORT_H_

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dialogue/byte_sink.h"
#include "dialogue/output_unit.h"
#include "section/deck_profile.h"
#include "section/extended.h"
#include "steel_deck/steel_report.h"
#include "steel_deck/steel_section.h"

namespace steel_deck::testing {

// The worked deck: t 1.2, W 600, H 75, B0 200, B1 118, B2 58, F0 20, D 25.
inline section::DeckProfile worked_profile(std::string_view kind) {
  section::DeckProfile p;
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

// The bytes of the report of p on a fresh unit.
inline std::string report_of(const section::DeckProfile& p) {
  dialogue::StringSink sink;
  dialogue::OutputUnit unit(sink, "CON");
  write_steel_report(unit, p, compute_steel_section(p));
  return sink.bytes();
}

// What a throwing fault handler throws.
struct Fault {
  bool domain_error;                // sqrt or asin outside its domain
  section::ArithmeticFault kind{};  // when !domain_error
  std::string function;             // when domain_error
};

// Installs handlers that throw a Fault for as long as it lives.
class ThrowingFaults {
 public:
  ThrowingFaults() {
    section::set_fault_handlers(
        [](section::ArithmeticFault f) {
          throw Fault{false, f, {}};
        },
        [](const char* function) {
          throw Fault{true, {}, std::string(function)};
        });
  }
  ~ThrowingFaults() { section::set_fault_handlers(nullptr, nullptr); }
  ThrowingFaults(const ThrowingFaults&) = delete;
  ThrowingFaults& operator=(const ThrowingFaults&) = delete;
};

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

}  // namespace steel_deck::testing

#endif  // DECKPROP_TESTS_STEEL_DECK_STEEL_TEST_SUPPORT_H_
