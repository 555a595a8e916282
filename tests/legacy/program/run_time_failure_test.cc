/*
 * Pins down how a failure becomes the closing text of a run. An I/O code, a statement and a unit
 * name, or else a floating-point fault, go in, and a report with its text and exit status comes
 * out. The tests compare whole reports, down to the line ends, and check the message table and the
 * sorting of write errors separately.
 */
#include "legacy/program/run_time_failure.h"

#include <gtest/gtest.h>

#include <string>

#include "legacy/runtime/byte_sink.h"

namespace program {
namespace {

using runtime::IoCode;
using runtime::Statement;

TEST(RunTimeFailureTest, InputAndOutputReports) {
  // The expected text borrows its last line from io_code_words, so this test fixes only the frame
  // around the message. Rewording a message does not break it, but changing a line end or the
  // order of code, statement and unit does.
  const std::string letter =
      std::string("\r\nrun-time error F6101: READ(CON)\r\n- ") +
      std::string(text::io_code_words(IoCode::F6101)) + "\r\n";
  const FailureReport read =
      io_failure_report(IoCode::F6101, Statement::kRead, "CON");
  EXPECT_EQ(read.text(), letter);
  EXPECT_EQ(read.exit_status, 1);
  const FailureReport write =
      io_failure_report(IoCode::F6422, Statement::kWrite, "PRN");
  EXPECT_EQ(write.text(),
            std::string("\r\nrun-time error F6422: WRITE(PRN)\r\n- ") +
                std::string(text::io_code_words(IoCode::F6422)) + "\r\n");
}

TEST(RunTimeFailureTest, EveryCodeHasItsOwnOneLineMessage) {
  const IoCode codes[] = {IoCode::F6100, IoCode::F6101, IoCode::F6102,
                          IoCode::F6103, IoCode::F6104, IoCode::F6302,
                          IoCode::F6303, IoCode::F6421, IoCode::F6422,
                          IoCode::F6500, IoCode::F6501};
  for (IoCode a : codes) {
    const std::string_view message = text::io_code_words(a);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find_first_of("\r\n"), std::string_view::npos);
    // Running both loops over the same list compares each pair, so two codes sharing a message
    // fail here. A new code is checked only once it is added to the list.
    for (IoCode b : codes) {
      if (a != b) {
        EXPECT_NE(message, text::io_code_words(b));
      }
    }
  }
}

// For M6101, M6103 and M6104 the status is 128 plus the last digit of the code, so M6103 gives
// 131. The two domain errors share M6201 and status 1, and only the function name in the message
// separates them.
TEST(RunTimeFailureTest, FormulaFaults) {
  struct Case {
    core::Fault fault;
    const char* report;
    int status;
  };
  // clang-format off
  const Case cases[] = {
      {core::Fault::kInvalid,
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n", 129},
      {core::Fault::kDivideByZero,
       "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n", 131},
      {core::Fault::kOverflow,
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n", 132},
      {core::Fault::kAsinDomain,
       "\r\nrun-time error M6201: MATH\r\n- asin: DOMAIN error\r\n", 1},
      {core::Fault::kSqrtDomain,
       "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    const FailureReport r = fault_report(c.fault);
    EXPECT_EQ(r.text(), c.report);
    EXPECT_EQ(r.exit_status, c.status);
  }
}

// The three classes have different results: no space and access denied stop a program with F6422
// and F6421, while a lost write lets it go on. Moving an errno to another class therefore changes
// whether a run ends.
TEST(WriteErrorTest, RefusalsAreToldApart) {
  struct Case {
    int error_number;
    runtime::WriteStatus status;
  };
  const Case cases[] = {
      {ENOSPC, runtime::WriteStatus::kNoSpace},
      {EDQUOT, runtime::WriteStatus::kNoSpace},
      {EACCES, runtime::WriteStatus::kAccessDenied},
      {EPERM, runtime::WriteStatus::kAccessDenied},
      {EROFS, runtime::WriteStatus::kAccessDenied},
      {EPIPE, runtime::WriteStatus::kLost},
      {EIO, runtime::WriteStatus::kLost},
      {EAGAIN, runtime::WriteStatus::kLost},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runtime::classify_write_errno(c.error_number), c.status)
        << c.error_number;
  }
}

}  // namespace
}  // namespace program
