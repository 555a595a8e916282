// The report of a profile, and the profiles and figure comparison, shared by
// the steel deck tests.
#ifndef DECKPROP_TESTS_STEEL_DECK_STEEL_TEST_SUPPORT_H_
#define DECKPROP_TESTS_STEEL_DECK_STEEL_TEST_SUPPORT_H_

#include <string>

#include "core/deck_profile.h"
#include "core/steel_profiles.h"
#include "core/steel_section.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/steel_deck/steel_report.h"

namespace steel_deck::testing {

using core_test::figure_text;
using core_test::rounded_like;
using core_test::worked_profile;

// The bytes of the report of p on a fresh unit.
inline std::string report_of(const core::DeckProfile& p) {
  runtime::StringSink sink;
  runtime::OutputUnit unit(sink, "CON");
  write_steel_report(unit, p, core::evaluate_steel_deck(p));
  return sink.bytes();
}

}  // namespace steel_deck::testing

#endif  // DECKPROP_TESTS_STEEL_DECK_STEEL_TEST_SUPPORT_H_
