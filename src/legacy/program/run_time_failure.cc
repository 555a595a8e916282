/*
 * Turns a failed read or write, or a fault in a formula, into a short message framed by CR LF, and
 * ends the process with the exit status that belongs to it. Both report functions fill a
 * fixed-size FailureReport through ReportBuilder. The ordinary ending writes the report and then
 * closes the units through end_program, while the one for a signal handler writes with write(2)
 * and leaves by _exit.
 */
#include "legacy/program/run_time_failure.h"

#include <unistd.h>

#include <algorithm>

#include "legacy/program/shell.h"
#include "text/fault_message.h"
#include "text/io_code.h"

namespace program {
namespace {

using runtime::IoCode;

// Appends bytes to a report, within its room.
class ReportBuilder {
 public:
  explicit ReportBuilder(FailureReport& report) : report_(report) {}
  // Copies only what still fits, so size never passes kReportSize and a longer text is cut short
  // without a sign.
  ReportBuilder& operator<<(std::string_view s) {
    const std::size_t n = std::min(s.size(), kReportSize - report_.size);
    std::copy_n(s.begin(), n, report_.bytes + report_.size);
    report_.size += n;
    return *this;
  }
  // The digits come out last first and are then reversed: 6101 is collected as 1, 0, 1, 6. The
  // test stands at the loop's end so that 0 still gives one digit; number must not be negative.
  ReportBuilder& operator<<(int number) {
    char digits[12];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    std::reverse(digits, digits + n);
    return *this << std::string_view(digits, static_cast<std::size_t>(n));
  }

 private:
  FailureReport& report_;
};

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

FailureReport io_failure_report(IoCode code, runtime::Statement statement,
                                std::string_view unit_name) {
  FailureReport report;
  ReportBuilder(report) << kCrLf << "run-time error F" << static_cast<int>(code)
                        << (statement == runtime::Statement::kRead ? ": READ("
                                                                   : ": WRITE(")
                        << unit_name << ")" << kCrLf << "- "
                        << text::io_code_words(code) << kCrLf;
  report.exit_status = 1;
  return report;
}

FailureReport fault_report(core::Fault fault) {
  const text::FaultMessage m = text::fault_message(fault);
  FailureReport report;
  ReportBuilder(report) << kCrLf << "run-time error " << m.code << ": MATH"
                        << kCrLf << "- " << m.words << kCrLf;
  report.exit_status = m.exit_status;
  return report;
}

void end_at_signal_after_refusal(const runtime::WriteRefusal& refusal) {
  const FailureReport report = io_failure_report(
      refusal.code, runtime::Statement::kWrite, refusal.unit_name);
  const char* next = report.bytes;
  std::size_t left = report.size;
  // write(2) may take only part of the bytes, so each pass goes on where the last one stopped.
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, next, left);
    if (n <= 0) break;
    next += n;
    left -= static_cast<std::size_t>(n);
  }
  _exit(report.exit_status);
}

void end_after_failure(runtime::Session& session, FailureReport report) {
  for (;;) {
    try {
      session.error.write(report.text());
      // Refusals are ignored only once the report is out: one met while writing it must still
      // reach the catch below, which replaces the report for the next pass.
      session.console.ignore_refusals();
      if (session.printer.connected()) session.printer.unit().ignore_refusals();
      end_program(session, report.exit_status);
    } catch (const runtime::IoFailure& f) {
      // Passing on the held output before the report was refused.
      report = io_failure_report(f.code, f.statement, f.unit_name);
    }
  }
}

}  // namespace program
