// The coated deck report: the profile, the equivalent section, the section
// properties per pitch, per sheet and per metre, and the technical data.
#ifndef DECKPROP_LEGACY_COATED_DECK_COATED_REPORT_H_
#define DECKPROP_LEGACY_COATED_DECK_COATED_REPORT_H_

#include <memory>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "legacy/runtime/output_unit.h"

namespace coated_deck {

// Written on the heading's second record after "　　　Ver 4.20".
inline constexpr std::string_view kHeadingNotice = "  相当断面による計算";

// Writes the report of p's figures to the unit.  Of figures whose
// evaluation faulted, the records before the failed stage are written and
// the report stops there.  The report's only page eject is its last record.
void write_coated_report(runtime::OutputUnit& unit, const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f);

// A report writer that keeps its layouts' texts from one report to the
// next, so that the fields of unchanged values are not formatted again;
// write() writes what write_coated_report does.
class CoatedReport {
 public:
  CoatedReport();
  ~CoatedReport();
  CoatedReport(const CoatedReport&) = delete;
  CoatedReport& operator=(const CoatedReport&) = delete;

  void write(runtime::OutputUnit& unit, const core::DeckProfile& p,
             const core::CoatedDeckFigures& f);

 private:
  struct Layouts;
  std::unique_ptr<Layouts> layouts_;
};

}  // namespace coated_deck

#endif  // DECKPROP_LEGACY_COATED_DECK_COATED_REPORT_H_
