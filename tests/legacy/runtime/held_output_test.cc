/*
 * Checks how output held in a unit's buffer reaches its sink. Units join an OutputGroup through
 * hold_output, emit fills the array given there, and pass_on on the group writes out what is held.
 * The first tests drive that path with in-memory sinks and look at the bytes, the number of
 * requests and the failures raised. Others tie it to input and standard error, which may have to
 * pass held output on first. The last two fork a child that raises SIGTERM, and the parent judges
 * it by a pipe and the wait status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "legacy/program/run_time_failure.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/ending_signals.h"
#include "legacy/runtime/input_buffer.h"
#include "legacy/runtime/io_failure.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/script_source.h"

namespace runtime {
namespace {

// Counts the requests it is given.
class CountingSink : public StringSink {
 public:
  WriteStatus write(std::string_view bytes) override {
    ++writes;
    return StringSink::write(bytes);
  }
  int writes = 0;
};

TEST(HeldOutputTest, BytesWaitForAFlushAndKeepTheirOrder) {
  OutputGroup group;
  CountingSink screen, paper;
  char screen_held[64], paper_held[64];
  OutputUnit console(screen, "CON"), printer(paper, "PRN");
  console.hold_output(screen_held, group);
  printer.hold_output(paper_held, group);
  console.emit("ab");
  console.emit("cd");
  EXPECT_EQ(screen.bytes(), "");
  // Writing to the other unit passes the first one's bytes on first.
  printer.emit("P");
  EXPECT_EQ(screen.bytes(), "abcd");
  // The two emits were joined in the buffer, so "abcd" takes one request, not two.
  EXPECT_EQ(screen.writes, 1);
  // It works the other way round too: the console's emit sends out the held P, while the new e
  // waits for pass_on.
  console.emit("e");
  EXPECT_EQ(paper.bytes(), "P");
  group.pass_on();
  EXPECT_EQ(screen.bytes(), "abcde");
}

TEST(HeldOutputTest, FullBufferAndLargeRequests) {
  OutputGroup group;
  CountingSink screen;
  char held[8];
  OutputUnit console(screen, "CON");
  console.hold_output(held, group);
  console.emit("12345");
  console.emit("6789");  // does not fit: the five go first
  EXPECT_EQ(screen.bytes(), "12345");
  console.emit(std::string(20, 'x'));  // larger than the buffer: at once
  EXPECT_EQ(screen.bytes(), "123456789" + std::string(20, 'x'));
  group.pass_on();
  // The three requests are "12345", "6789" and the twenty x's. The last pass_on finds nothing held
  // and adds none.
  EXPECT_EQ(screen.writes, 3);
}

TEST(HeldOutputTest, RefusalAtTheFlushIsReportedOnce) {
  OutputGroup group;
  class FullDisk : public ByteSink {
    WriteStatus write(std::string_view) override {
      return WriteStatus::kNoSpace;
    }
  } disk;
  char held[64];
  OutputUnit console(disk, "CON");
  console.hold_output(held, group);
  // This only fills the buffer, so it needs no try: the sink's refusal comes out of pass_on.
  console.emit("record");
  try {
    group.pass_on();
    ADD_FAILURE() << "no failure";
  } catch (const IoFailure& r) {
    EXPECT_EQ(r.code, IoCode::F6422);
    EXPECT_STREQ(r.unit_name, "CON");
  }
  // The bytes are given up: the failure's own end does not meet them again.
  EXPECT_NO_THROW(group.pass_on());
}

TEST(HeldOutputTest, SinkOpenedOnFirstUseIsOpenedAtTheFirstByte) {
  OutputGroup group;
  // Only prepare_write refuses; the inherited write would take the bytes. The seven bytes of the
  // heading would fit the buffer, so a failure raised by emit itself shows that the sink is
  // prepared without waiting for a flush.
  class RefusedOpen : public StringSink {
    WriteStatus prepare_write() override { return WriteStatus::kAccessDenied; }
  } printer_sink;
  char held[64];
  OutputUnit printer(printer_sink, "PRN");
  printer.hold_output(held, group);
  try {
    printer.emit("heading");
    ADD_FAILURE() << "no failure";
  } catch (const IoFailure& r) {
    EXPECT_EQ(r.code, IoCode::F6421);
    EXPECT_STREQ(r.unit_name, "PRN");
  }
}

TEST(HeldOutputTest, OutputIsPassedOnBeforeEveryRead) {
  OutputGroup group;
  CountingSink screen;
  char held[64];
  OutputUnit unit(screen, "CON");
  unit.hold_output(held, group);
  ScriptSource source = ScriptSource::pieces({"1\n", "2\n"});
  InputBuffer input(source, InputKind::kStream);
  // From here fetch_line calls pass_on on the group before it reads, so the test never flushes the
  // prompts itself.
  input.call_before_reading(&group);
  unit.emit("prompt 1: ");
  ASSERT_EQ(input.fetch_line(), IoCode::kNone);
  EXPECT_EQ(screen.bytes(), "prompt 1: ");
  unit.emit("prompt 2: ");
  ASSERT_EQ(input.fetch_line(), IoCode::kNone);
  EXPECT_EQ(screen.bytes(), "prompt 1: prompt 2: ");
}

TEST(HeldOutputTest, ARegularFileIsReadWithoutPassingOutputOn) {
  OutputGroup group;
  // Reading a file never waits, so nothing need be shown first.
  CountingSink screen;
  char held[64];
  OutputUnit unit(screen, "CON");
  unit.hold_output(held, group);
  ScriptSource source = ScriptSource::file("1\n2\n");
  InputBuffer input(source, InputKind::kFile);
  input.call_before_reading(&group);
  unit.emit("prompt 1: ");
  ASSERT_EQ(input.fetch_line(), IoCode::kNone);
  EXPECT_EQ(screen.bytes(), "");
  group.pass_on();
  EXPECT_EQ(screen.bytes(), "prompt 1: ");
}

// A sink whose bytes nobody sees together with another's.
class ApartSink : public CountingSink {
 public:
  bool seen_apart() const override { return true; }
};

TEST(HeldOutputTest, ASinkSeenApartKeepsItsBytesWhileTheOtherUnitWrites) {
  OutputGroup group;
  CountingSink screen;
  ApartSink paper;
  char screen_held[64], paper_held[64];
  OutputUnit console(screen, "CON"), printer(paper, "PRN");
  console.hold_output(screen_held, group);
  printer.hold_output(paper_held, group);
  // In the first test each change of unit forced a write. Here six alternating emits force none,
  // although only the paper is marked as apart.
  for (int i = 0; i < 3; ++i) {
    console.emit("c");
    printer.emit("p");
  }
  EXPECT_EQ(screen.writes + paper.writes, 0);
  // Every unit's bytes are passed on, each in one request.
  group.pass_on();
  EXPECT_EQ(screen.bytes(), "ccc");
  EXPECT_EQ(paper.bytes(), "ppp");
  EXPECT_EQ(screen.writes, 1);
  EXPECT_EQ(paper.writes, 1);
}

TEST(HeldOutputTest, StandardErrorFollowsTheHeldOutput) {
  OutputGroup group;
  StringSink screen, error;
  char held[64];
  OutputUnit console(screen, "CON");
  console.hold_output(held, group);
  // What the screen shows when the report is written.
  class Watched : public HeldOutput {
   public:
    Watched(HeldOutput& held, const StringSink& screen)
        : held_(held), screen_(screen) {}
    // The held bytes go first and the copy is taken after; the other way round it would record an
    // empty screen.
    void pass_on() override {
      held_.pass_on();
      screen_at_report = screen_.bytes();
    }
    std::string screen_at_report;

   private:
    HeldOutput& held_;
    const StringSink& screen_;
  } watched(group, screen);
  FlushFirstSink ordered(error, watched);
  console.emit("records");
  ordered.write("report");
  EXPECT_EQ(watched.screen_at_report, "records");
  EXPECT_EQ(error.bytes(), "report");
}

TEST(HeldOutputTest, EndingSignalPassesTheHeldOutputOn) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    FdSink sink(out[1]);
    static char held[64];
    static OutputGroup held_output;
    static OutputUnit unit(sink, "CON");
    unit.hold_output(held, held_output);
    pass_on_output_at_ending_signals(held_output, nullptr);
    unit.emit("held when the signal came");
    // The default action would end the child with its text still in held; the handler set up above
    // writes it to the pipe first.
    raise(SIGTERM);
    _exit(0);  // not reached
  }
  // The parent must drop its own write end: read returns 0 only once every copy is closed, so the
  // loop below would otherwise never end.
  close(out[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got, "held when the signal came");
  // The child must still die of SIGTERM itself, so that whoever waits for it sees the signal and
  // not an exit status.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// A write refused while a signal passes the held output on ends the
// program with the failure's report and status, as a signal handler may:
// by write(2) and _exit, with no exit handlers run.
TEST(HeldOutputTest, RefusalAtAnEndingSignalIsReportedFromTheHandler) {
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(err[0]);
    dup2(err[1], STDERR_FILENO);
    class FullDisk : public ByteSink {
      WriteStatus write(std::string_view) override {
        return WriteStatus::kNoSpace;
      }
    };
    static FullDisk disk;
    static char held[64];
    static OutputGroup held_output;
    static OutputUnit unit(disk, "CON");
    unit.hold_output(held, held_output);
    // A trap for a normal exit: if exit ran instead of _exit, this line would follow the report
    // and the comparison below would fail.
    std::atexit([] { (void)!write(STDERR_FILENO, "exit handler\n", 13); });
    pass_on_output_at_ending_signals(held_output,
                                     &program::end_at_signal_after_refusal);
    unit.emit("held when the signal came");
    raise(SIGTERM);
    _exit(0);  // not reached
  }
  close(err[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got,
            "\r\nrun-time error F6422: WRITE(CON)\r\n- write failed: no space "
            "left\r\n");
  // Unlike the accepted case, the end is an exit with status 1 and not a death by signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
}  // namespace runtime
