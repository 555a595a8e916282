// An output unit with a writer behind it: a full buffer is written on the
// writer's thread while the unit fills the other one.  What reaches the
// sinks, in which order, and how a refused write ends the program must be
// what the same unit writes without a writer.
#include "legacy/runtime/background_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "legacy/program/run_time_failure.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/ending_signals.h"
#include "legacy/runtime/io_failure.h"
#include "legacy/runtime/output_unit.h"

namespace runtime {
namespace {

using namespace std::chrono_literals;

// Collects what it is given, from whichever thread; a write waits until the
// gate is open, and two writes at once are noted.
class GateSink : public ByteSink {
 public:
  explicit GateSink(bool open = true) : open_(open) {}
  WriteStatus write(std::string_view bytes) override {
    if (writing_.exchange(true)) overlapped_ = true;
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    {
      std::unique_lock lock(mutex_);
      ++entered_;
      if (sigismember(&mask, SIGTERM) == 0) unblocked_writes_++;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      bytes_.append(bytes);
    }
    if (delay_ > 0us) std::this_thread::sleep_for(delay_);
    writing_ = false;
    return WriteStatus::kWritten;
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until `n` writes have begun.
  void await_entered(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= n; });
  }
  std::string bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  void slow_down(std::chrono::microseconds delay) { delay_ = delay; }
  bool overlapped() const { return overlapped_; }
  int unblocked_writes() {
    std::lock_guard lock(mutex_);
    return unblocked_writes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_;
  int entered_ = 0;
  int unblocked_writes_ = 0;
  std::string bytes_;
  std::chrono::microseconds delay_{0};
  std::atomic<bool> writing_{false};
  std::atomic<bool> overlapped_{false};
};

// The n-th record of a script: distinct bytes, so that any loss, repeat or
// reordering shows.
std::string record(int n) { return "<" + std::to_string(n) + ">"; }

TEST(BackgroundWriterTest, AFullBufferIsWrittenWhileTheUnitFillsTheNext) {
  GateSink screen(/*open=*/false);
  BackgroundWriter writer(screen);
  OutputGroup group;
  constexpr std::size_t kBuffers = BackgroundWriter::kBuffers;
  char held[8], behind[kBuffers * 8];
  OutputUnit console(screen, "CON");
  console.hold_output(held, group);
  console.write_behind(writer, behind);
  std::string expected;
  // Seven bytes fill a buffer: the next record hands it on.  Every buffer
  // but the last is handed on, so that none has to wait for the writer.
  for (std::size_t i = 0; i < kBuffers; ++i) {
    const std::string r(7, static_cast<char>('a' + i));
    console.emit(r);
    expected += r;
    // Nothing has filled a buffer before the second record: no thread yet.
    EXPECT_EQ(writer.started(), i > 0) << i;
  }
  screen.await_entered(1);  // the writer waits at the closed gate
  console.emit("!");        // the unit goes on meanwhile
  expected += "!";
  EXPECT_EQ(screen.bytes(), "");
  std::thread opener([&] {
    std::this_thread::sleep_for(20ms);
    screen.open();
  });
  group.pass_on();  // waits for the writer before writing its own
  EXPECT_EQ(screen.bytes(), expected);
  opener.join();
  EXPECT_FALSE(screen.overlapped());
  // The writer's thread blocks the ending signals: only the caller's write
  // (the pass_on) ran with them open.
  EXPECT_EQ(screen.unblocked_writes(), 1);
}

// A slow sink: once every buffer is handed on, a hand-off must wait until
// the writer has done with the one the unit is about to fill again.
TEST(BackgroundWriterTest, ManyHandOffsKeepEveryByteInOrder) {
  GateSink screen;
  screen.slow_down(200us);
  BackgroundWriter writer(screen);
  OutputGroup group;
  char held[16], behind[BackgroundWriter::kBuffers * 16];
  OutputUnit console(screen, "CON");
  console.hold_output(held, group);
  console.write_behind(writer, behind);
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    console.emit(record(i));
    expected += record(i);
  }
  console.emit(std::string(40, 'L'));  // larger than a buffer: at once
  expected += std::string(40, 'L');
  console.emit("end");
  expected += "end";
  group.pass_on();
  EXPECT_EQ(screen.bytes(), expected);
  EXPECT_FALSE(screen.overlapped());
}

// Collects what a pipe's read end gets until every write end is closed.
class PipeReader {
 public:
  PipeReader() {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    read_end_ = ends[0];
    write_end = ends[1];
    reader_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = read(read_end_, buffer, sizeof buffer)) > 0;) {
        got_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  ~PipeReader() {
    if (reader_.joinable()) finish();
  }
  std::string finish() {
    close(write_end);
    reader_.join();
    close(read_end_);
    return got_;
  }
  int write_end = -1;

 private:
  int read_end_ = -1;
  std::thread reader_;
  std::string got_;
};

// A descriptor written slowly, a piece at a time, as a busy disk or a slow
// reader takes it.
// With a room, the descriptor takes that many bytes and then refuses
// them as a full disk does.
class SlowFdSink : public FdSink {
 public:
  explicit SlowFdSink(int fd, std::chrono::microseconds delay = 100us,
                      std::size_t room = SIZE_MAX)
      : FdSink(fd), delay_(delay), room_(room) {}
  WriteStatus write(std::string_view bytes) override {
    std::this_thread::sleep_for(delay_);
    const std::size_t taken = std::min(bytes.size(), room_);
    room_ -= taken;
    const WriteStatus status = FdSink::write(bytes.substr(0, taken));
    return taken < bytes.size() ? WriteStatus::kNoSpace : status;
  }

 private:
  std::chrono::microseconds delay_;
  std::size_t room_;
};

// The console (with a writer) and the printer (without) on one pipe: the
// reader sees the records in the order the program wrote them.
TEST(BackgroundWriterTest, TwoUnitsOnOnePipeKeepTheirOrder) {
  PipeReader pipe_reader;
  SlowFdSink screen(pipe_reader.write_end);
  FdSink paper(pipe_reader.write_end);
  BackgroundWriter writer(screen);
  OutputGroup group;
  char screen_held[32], paper_held[32];
  char screen_behind[BackgroundWriter::kBuffers * 32];
  OutputUnit console(screen, "CON"), printer(paper, "PRN");
  console.hold_output(screen_held, group);
  console.write_behind(writer, screen_behind);
  printer.hold_output(paper_held, group);
  std::string expected;
  for (int i = 0; i < 400; ++i) {
    // Runs of console records long enough to fill buffers, then a printer
    // record while the console's bytes are in flight.
    OutputUnit& unit = i % 7 == 6 ? printer : console;
    const std::string r = (&unit == &printer ? "P" : "C") + record(i);
    unit.emit(r);
    expected += r;
  }
  group.pass_on();
  EXPECT_TRUE(writer.started());
  EXPECT_EQ(pipe_reader.finish(), expected);
}

// A disk that takes `room` bytes and then refuses with `refusal`, taking
// the first part of the request that crosses the limit as write(2) does;
// and that answers its `odd_write`-th request (from 0) with `odd_status`,
// taking none of it, as a disk that is full for a moment or loses bytes.
class Disk : public ByteSink {
 public:
  Disk(std::size_t room, WriteStatus refusal, int odd_write = -1,
       WriteStatus odd_status = WriteStatus::kLost)
      : room_(room),
        refusal_(refusal),
        odd_write_(odd_write),
        odd_status_(odd_status) {}
  WriteStatus write(std::string_view bytes) override {
    if (writes_++ == odd_write_) return odd_status_;
    const std::size_t taken = std::min(bytes.size(), room_ - bytes_.size());
    bytes_.append(bytes.substr(0, taken));
    return taken == bytes.size() ? WriteStatus::kWritten : refusal_;
  }
  const std::string& bytes() const { return bytes_; }
  int writes() const { return writes_; }

 private:
  std::size_t room_;
  WriteStatus refusal_;
  int odd_write_;
  WriteStatus odd_status_;
  int writes_ = 0;
  std::string bytes_;
};

// What a script of records left behind.
struct ScriptRun {
  std::string written;
  IoCode code = IoCode::kNone;
  std::string unit_name;
  off_t input_position = -1;  // where the input stood when the program ended
  bool operator==(const ScriptRun&) const = default;
};

// Writes 500 records as the program would, the input advancing a byte per
// record, and ends as the program ends after a failure: refusals ignored,
// the group passed on.  The unit holds `held` bytes; written behind, its
// writer's buffers are of `piece` bytes.
ScriptRun run_script(Disk& disk, bool written_behind, std::size_t held = 64,
                     std::size_t piece = 64) {
  const int input = memfd_create("input", 0);
  EXPECT_GE(input, 0);
  EXPECT_EQ(ftruncate(input, 1000), 0);
  ScriptRun run;
  {
    BackgroundWriter writer(disk);
    writer.keep_position_of(input);
    OutputGroup group;
    std::vector<char> held_bytes(held);
    std::vector<char> behind(BackgroundWriter::kBuffers * piece);
    OutputUnit console(disk, "CON");
    console.hold_output(held_bytes, group);
    if (written_behind) console.write_behind(writer, behind);
    try {
      for (int i = 0; i < 500; ++i) {
        (void)lseek(input, 1, SEEK_CUR);
        console.emit(record(i));
      }
      group.pass_on();
    } catch (const IoFailure& failure) {
      EXPECT_EQ(failure.statement, Statement::kWrite);
      run.code = failure.code;
      run.unit_name = failure.unit_name;
      run.input_position = lseek(input, 0, SEEK_CUR);
      console.ignore_refusals();
      group.pass_on();
    }
  }
  run.written = disk.bytes();
  close(input);
  return run;
}

TEST(BackgroundWriterTest, AFailedWriteBehindEndsAsTheSameWriteUnheld) {
  std::string script;
  for (int i = 0; i < 500; ++i) script += record(i);
  // The requests of the whole script: the last is the one written at the
  // end, the one before it the last handed on, whose refusal is met only
  // when the end waits for the writer.
  Disk counter(script.size(), WriteStatus::kNoSpace);
  (void)run_script(counter, /*written_behind=*/false);
  const int requests = counter.writes();
  struct Case {
    std::size_t room;
    WriteStatus refusal;
    int odd_write;
    WriteStatus odd_status;
    IoCode code;
  } cases[] = {
      {0, WriteStatus::kNoSpace, -1, WriteStatus::kLost, IoCode::F6422},
      {100, WriteStatus::kNoSpace, -1, WriteStatus::kLost, IoCode::F6422},
      {1000, WriteStatus::kAccessDenied, -1, WriteStatus::kLost, IoCode::F6421},
      {script.size() - 10, WriteStatus::kNoSpace, -1, WriteStatus::kLost,
       IoCode::F6422},
      // Refused once, with room for what came after: nothing after it may
      // be written, not even at the end.
      {script.size(), WriteStatus::kNoSpace, 2, WriteStatus::kNoSpace,
       IoCode::F6422},
      {script.size(), WriteStatus::kNoSpace, 0, WriteStatus::kAccessDenied,
       IoCode::F6421},
      {script.size(), WriteStatus::kNoSpace, requests - 2,
       WriteStatus::kNoSpace, IoCode::F6422},
      {script.size(), WriteStatus::kNoSpace, requests - 1,
       WriteStatus::kNoSpace, IoCode::F6422},
      // A lost request loses its bytes and the program goes on.
      {script.size(), WriteStatus::kNoSpace, 3, WriteStatus::kLost,
       IoCode::kNone},
  };
  for (const Case& c : cases) {
    Disk unheld(c.room, c.refusal, c.odd_write, c.odd_status);
    Disk behind(c.room, c.refusal, c.odd_write, c.odd_status);
    const ScriptRun reference = run_script(unheld, /*behind=*/false);
    const ScriptRun run = run_script(behind, /*behind=*/true);
    const std::string label =
        std::to_string(c.room) + " " + std::to_string(c.odd_write);
    EXPECT_EQ(run, reference) << label;
    EXPECT_EQ(run.code, c.code) << label;
    if (c.odd_write < 0) {
      // Everything up to the limit, nothing after it.
      EXPECT_EQ(run.written, script.substr(0, c.room)) << label;
    } else if (c.code != IoCode::kNone) {
      EXPECT_TRUE(script.starts_with(run.written)) << label;
      EXPECT_LT(run.written.size(), script.size()) << label;
    } else {
      EXPECT_LT(run.written.size(), script.size()) << label;
      EXPECT_TRUE(run.written.ends_with(record(499))) << label;
    }
    if (c.code != IoCode::kNone) {
      EXPECT_EQ(run.unit_name, "CON") << label;
    }
  }
}

// Buffers smaller than the one the unit holds in: a disk that fills stops
// the program where its one buffer would have been written, the input
// where it stood then, and the bytes up to the limit.
TEST(BackgroundWriterTest, SmallerBuffersBehindFailWhereTheUnitsBufferWould) {
  std::string script;
  for (int i = 0; i < 500; ++i) script += record(i);
  for (const std::size_t room :
       {std::size_t{0}, std::size_t{100}, std::size_t{700}, std::size_t{1500},
        script.size() - 10}) {
    Disk unheld(room, WriteStatus::kNoSpace);
    Disk behind(room, WriteStatus::kNoSpace);
    const ScriptRun reference =
        run_script(unheld, /*written_behind=*/false, /*held=*/256);
    const ScriptRun run =
        run_script(behind, /*written_behind=*/true, /*held=*/256, /*piece=*/48);
    EXPECT_EQ(run, reference) << room;
    EXPECT_EQ(run.code, IoCode::F6422) << room;
    EXPECT_EQ(run.written, script.substr(0, room)) << room;
  }
}

// A signal that ends the program while a buffer is in flight: the handler,
// on the program's thread, waits for the writer and then writes what the
// unit holds; a write the writer had refused is reported instead, and the
// held bytes are not written after it.
TEST(BackgroundWriterTest, AnEndingSignalWaitsForTheWriter) {
  for (const bool refused : {false, true}) {
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) {
      alarm(10);  // a handler that waited for ever ends here
      close(out[0]);
      close(err[0]);
      dup2(err[1], STDERR_FILENO);
      // Slow enough that the a's are still in flight at the signal.
      static SlowFdSink sink(out[1], 5ms, refused ? 5 : SIZE_MAX);
      static char held[64], behind[BackgroundWriter::kBuffers * 64];
      static OutputGroup held_output;
      static BackgroundWriter writer(sink);
      static OutputUnit unit(sink, "CON");
      unit.hold_output(held, held_output);
      unit.write_behind(writer, behind);
      pass_on_output_at_ending_signals(held_output,
                                       &program::end_at_signal_after_refusal);
      unit.emit(std::string(60, 'a'));
      unit.emit(std::string(10, 'b'));  // the a's are handed on
      // The process, not the thread: the writer's thread must not take it.
      kill(getpid(), SIGTERM);
      for (;;) pause();
    }
    close(out[1]);
    close(err[1]);
    std::string got, reported;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) {
      reported.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (refused) {
      EXPECT_EQ(got, "aaaaa");
      EXPECT_EQ(reported,
                "\r\nrun-time error F6422: WRITE(CON)\r\n- write failed: no "
                "space left\r\n");
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    } else {
      EXPECT_EQ(got, std::string(60, 'a') + std::string(10, 'b'));
      EXPECT_EQ(reported, "");
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    }
  }
}

}  // namespace
}  // namespace runtime
