/*
 * Turns an input or output failure code, or a computation fault, into a short text report with an
 * exit status, and ends the program with it. The text is built inside FailureReport's own fixed
 * buffer, so a report can be passed and replaced by value. Of the two ways out, one goes through
 * the session and closes its units, while the other writes straight to the standard error
 * descriptor and leaves at once.
 */
#include "shell/run_time_failure.h"

#include <unistd.h>

#include <algorithm>

#include "shell/shell.h"
#include "text/fault_message.h"

namespace shell {
namespace {

using dialogue::IoCode;

// Appends bytes to a report, within its room.
class ReportBuilder {
 public:
  explicit ReportBuilder(FailureReport& report) : report_(report) {}
  ReportBuilder& operator<<(std::string_view s) {
    // A piece that does not fit is cut to the room left: with 150 of 160 bytes used, a 25-byte
    // message keeps its first 10.
    const std::size_t n = std::min(s.size(), kReportSize - report_.size);
    std::copy_n(s.begin(), n, report_.bytes + report_.size);
    report_.size += n;
    return *this;
  }
  ReportBuilder& operator<<(int number) {
    char digits[12];
    int n = 0;
    // Digits come out lowest first, so 6101 is stored as 1016 and reversed below; the do loop lets
    // 0 still give one digit.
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

std::string_view io_failure_message(IoCode code) {
  switch (code) {
    case IoCode::F6100:
      return "integer overflow";
    case IoCode::F6101:
      return "invalid INTEGER";
    case IoCode::F6102:
      return "invalid REAL: two decimal points";
    case IoCode::F6103:
      return "invalid REAL";
    case IoCode::F6104:
      return "REAL value out of range";
    case IoCode::F6302:
      return "invalid INTEGER: second # in a based number";
    case IoCode::F6303:
      return "invalid INTEGER: base outside 2 to 36";
    case IoCode::F6421:
      return "write refused: access denied";
    case IoCode::F6422:
      return "write failed: no space left";
    case IoCode::F6500:
      return "read failed";
    case IoCode::F6501:
      return "end of file encountered";
    case IoCode::kNone:
      break;
  }
  return "input or output failure";
}

FailureReport io_failure_report(IoCode code, dialogue::Statement statement,
                                std::string_view unit_name) {
  FailureReport report;
  ReportBuilder(report) << kCrLf << "run-time error F"
                        << static_cast<int>(code)
                        << (statement == dialogue::Statement::kRead
                                ? ": READ("
                                : ": WRITE(")
                        << unit_name << ")" << kCrLf << "- "
                        << io_failure_message(code) << kCrLf;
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

void end_at_signal_after_refusal(const dialogue::WriteRefusal& refusal) {
  const FailureReport report = io_failure_report(
      refusal.code, dialogue::Statement::kWrite, refusal.unit_name);
  const char* next = report.bytes;
  std::size_t left = report.size;
  // write may take only part of the report, so each round goes on from the first unsent byte; an
  // error or a zero count gives up on the rest.
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, next, left);
    if (n <= 0) break;
    next += n;
    left -= static_cast<std::size_t>(n);
  }
  // _exit skips the atexit handlers, static destructors and stdio flushing of std::exit, which
  // must not run inside a signal handler.
  _exit(report.exit_status);
}

void end_after_failure(dialogue::Session& session, FailureReport report) {
  // A round ends the program unless a call in it throws IoFailure; the new failure's report then
  // replaces the old one, exit status included, and the next round writes that.
  for (;;) {
    try {
      session.error.write(report.text());
      // The report goes out first, so a refusal met while writing it still reaches the catch
      // below.
      session.console.ignore_refusals();
      if (session.printer.connected()) session.printer.unit().ignore_refusals();
      end_program(session, report.exit_status);
    } catch (const dialogue::IoFailure& f) {
      // Passing on the held output before the report was refused.
      report = io_failure_report(f.code, f.statement, f.unit_name);
    }
  }
}

}  // namespace shell
