// Run-time failures: the report on standard error and the exit status of
// every condition that ends the program.
#ifndef DECKPROP_SHELL_RUN_TIME_FAILURE_H_
#define DECKPROP_SHELL_RUN_TIME_FAILURE_H_

#include <cstddef>
#include <string_view>

#include "dialogue/io_failure.h"
#include "dialogue/session.h"
#include "section/extended.h"

namespace shell {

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
FailureReport io_failure_report(dialogue::IoCode code,
                                dialogue::Statement statement,
                                std::string_view unit_name);
// CR LF "run-time error M6103: MATH" CR LF
// "- floating-point error: divide by 0" CR LF; status 128 + 03.
FailureReport arithmetic_failure_report(section::ArithmeticFault fault);
// CR LF "run-time error M6201: MATH" CR LF "- asin: DOMAIN error" CR LF.
FailureReport math_function_failure_report(std::string_view function);

// The one-line message of an input or output failure code.
std::string_view io_failure_message(dialogue::IoCode code);

// Writes the report to standard error, closes the units and exits.
[[noreturn]] void io_failure(dialogue::IoCode code,
                             dialogue::Statement statement,
                             const char* unit_name);
[[noreturn]] void arithmetic_failure(section::ArithmeticFault fault);
[[noreturn]] void math_function_failure(const char* function);

// Makes the failures of reads, writes and formulas end this session.
void install_failure_reports(dialogue::Session& session);

}  // namespace shell

#endif  // DECKPROP_SHELL_RUN_TIME_FAILURE_H_
