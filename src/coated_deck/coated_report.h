// The coated deck report: the profile, the equivalent section, the section
// properties per pitch, per sheet and per metre, and the technical data.
#ifndef DECKPROP_COATED_DECK_COATED_REPORT_H_
#define DECKPROP_COATED_DECK_COATED_REPORT_H_

#include <string_view>

#include "coated_deck/coated_section.h"
#include "dialogue/output_unit.h"
#include "section/deck_profile.h"

namespace coated_deck {

// Written on the heading's second record after "　　　Ver 4.20".
inline constexpr std::string_view kHeadingNotice = "  相当断面による計算";

// Writes the report of one computation to the unit.  The late figures (the
// 50t area and centroid, the angles in degrees, the widths, the grooves) are
// evaluated just before the records that print them, so a fault in one of
// them leaves exactly the records before it written.  The report's only
// page eject is its last record.
void write_coated_report(dialogue::OutputUnit& unit,
                         const section::DeckProfile& p,
                         const CoatedSectionResults& s);

}  // namespace coated_deck

#endif  // DECKPROP_COATED_DECK_COATED_REPORT_H_
