// The coated deck report: the profile, the equivalent section, the section
// properties per pitch, per sheet and per metre, and the technical data.
#ifndef DECKPROP_COATED_DECK_COATED_REPORT_H_
#define DECKPROP_COATED_DECK_COATED_REPORT_H_

#include <string_view>

#include "core/coated_section.h"
#include "dialogue/output_unit.h"
#include "core/deck_profile.h"

namespace coated_deck {

// Written on the heading's second record after "　　　Ver 4.20".
inline constexpr std::string_view kHeadingNotice = "  相当断面による計算";

// Writes the report of p's figures to the unit.  Of figures whose
// evaluation faulted, the records before the failed stage are written and
// the report stops there.  The report's only page eject is its last record.
void write_coated_report(dialogue::OutputUnit& unit, const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f);

}  // namespace coated_deck

#endif  // DECKPROP_COATED_DECK_COATED_REPORT_H_
