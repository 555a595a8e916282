// The two-page report of one steel deck calculation.
#ifndef DECKPROP_LEGACY_STEEL_DECK_STEEL_REPORT_H_
#define DECKPROP_LEGACY_STEEL_DECK_STEEL_REPORT_H_

#include <memory>

#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "legacy/runtime/output_unit.h"

namespace steel_deck {

// Writes the report of p's figures to the unit: page 1 the dimensions and
// the section properties per pitch, per sheet and per metre (full and 50t
// section side by side), page 2 the technical data.  Of figures whose
// evaluation faulted, the records before the failed stage are written and
// the report stops there.  The unit is left open.
void write_steel_report(runtime::OutputUnit& unit, const core::DeckProfile& p,
                        const core::SteelDeckFigures& f);

// A report writer that keeps its layouts' texts from one report to the
// next, so that the fields of unchanged values are not formatted again;
// write() writes what write_steel_report does.
class SteelReport {
 public:
  SteelReport();
  ~SteelReport();
  SteelReport(const SteelReport&) = delete;
  SteelReport& operator=(const SteelReport&) = delete;

  void write(runtime::OutputUnit& unit, const core::DeckProfile& p,
             const core::SteelDeckFigures& f);

 private:
  struct Layouts;
  std::unique_ptr<Layouts> layouts_;
};

}  // namespace steel_deck

#endif  // DECKPROP_LEGACY_STEEL_DECK_STEEL_REPORT_H_
