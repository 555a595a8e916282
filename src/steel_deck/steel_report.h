// The two-page report of one steel deck calculation.
#ifndef DECKPROP_STEEL_DECK_STEEL_REPORT_H_
#define DECKPROP_STEEL_DECK_STEEL_REPORT_H_

#include "dialogue/output_unit.h"
#include "section/deck_profile.h"
#include "steel_deck/steel_section.h"

namespace steel_deck {

// Writes the report to the unit: page 1 the dimensions and the section
// properties per pitch, per sheet and per metre (full and 50t section side
// by side), page 2 the technical data.  The figures evaluated while writing
// are evaluated just before the record that prints them, so a fault among
// them ends the program with the records before it written.  The unit is
// left open.
void write_steel_report(dialogue::OutputUnit& unit,
                        const section::DeckProfile& p,
                        const SteelSectionResults& s);

}  // namespace steel_deck

#endif  // DECKPROP_STEEL_DECK_STEEL_REPORT_H_
