// Run-time failures: the report on standard error and the exit status of
// every condition that ends the program.
#ifndef DECKPROP_LEGACY_PROGRAM_RUN_TIME_FAILURE_H_
#define DECKPROP_LEGACY_PROGRAM_RUN_TIME_FAILURE_H_

#include <cstddef>
#include <string_view>

#include "core/extended.h"
#include "legacy/runtime/io_failure.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/session.h"

namespace program {

// Room for the longest report.
inline constexpr std::size_t kReportSize = 160;

// A report's bytes in a caller's buffer.
struct FailureReport {
  char bytes[kReportSize];
  std::size_t size = 0;
  int exit_status = 1;
  std::string_view text() const { return {bytes, size}; }
};

// CR LF "run-time error F6101: READ(CON)" CR LF "- <message>" CR LF.
FailureReport io_failure_report(runtime::IoCode code,
                                runtime::Statement statement,
                                std::string_view unit_name);
// A formula's fault:
//   kDivideByZero -> CR LF "run-time error M6103: MATH" CR LF
//                    "- floating-point error: divide by 0" CR LF, status 131
//   kAsinDomain   -> CR LF "run-time error M6201: MATH" CR LF
//                    "- asin: DOMAIN error" CR LF, status 1
FailureReport fault_report(core::Fault fault);

// Writes the report to standard error, closes the units and exits with the
// report's status.  A write refused on the way (the held output passed on
// before the report) is reported instead.
[[noreturn]] void end_after_failure(runtime::Session& session,
                                    FailureReport report);

// Ends the program from a signal handler after a write refused while the
// held output was passed on: the report on standard error by write(2) and
// _exit with its status, as a handler may; the units are not closed.
[[noreturn]] void end_at_signal_after_refusal(
    const runtime::WriteRefusal& refusal);

// Runs `body` (the program's dialogue); a failure thrown from it, of input
// or output or of a formula, ends the program with its report.
template <class Body>
void end_on_failure(runtime::Session& session, Body body) {
  try {
    body();
  } catch (const runtime::IoFailure& f) {
    end_after_failure(session,
                      io_failure_report(f.code, f.statement, f.unit_name));
  } catch (const core::FaultError& f) {
    end_after_failure(session, fault_report(f.fault));
  }
}

}  // namespace program

#endif  // DECKPROP_LEGACY_PROGRAM_RUN_TIME_FAILURE_H_
