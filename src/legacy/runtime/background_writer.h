// A writer thread for an output unit's held output: full buffers are
// written on the thread, in the order they were handed on, while the unit
// fills the next one, so that writing a batch run's output overlaps
// computing it.
#ifndef DECKPROP_LEGACY_RUNTIME_BACKGROUND_WRITER_H_
#define DECKPROP_LEGACY_RUNTIME_BACKGROUND_WRITER_H_

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "legacy/runtime/byte_sink.h"

namespace runtime {

// `fd` is a regular file, a pipe or a socket: a write copies the bytes (into
// the page cache or the pipe), which is worth a thread of its own; a
// terminal waits for its reader and a device such as /dev/null copies
// nothing.
bool copies_what_it_is_written(int fd);

// The caller fills one of kBuffers buffers at a time and hands it on whole;
// the thread writes the buffers handed on one by one, and once it has met a
// refused write (F6422, F6421) it writes nothing more.  The thread is
// started by the first hand-off, with a small stack and every signal
// blocked, so that the program's handlers run on the caller's thread; once
// it sleeps, it is woken when kWakeFor buffers wait for it or the caller
// waits, never by spinning.  While anything is in flight only the thread uses
// the target; the caller uses it only after wait().
class BackgroundWriter {
 public:
  static constexpr std::size_t kBuffers = 8;

  explicit BackgroundWriter(ByteSink& target) : target_(&target) {}
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;
  // Waits for what is in flight and ends the thread.
  ~BackgroundWriter();

  // The file position of `fd` (a regular file read as input) is kept as it
  // would be with every buffer written in turn: a write refused in a window
  // that is closed already sets it back to where the window was closed,
  // where the program, writing in turn, would have met the refusal.
  void keep_position_of(int fd) { position_fd_ = fd; }

  // Splits `memory` into the kBuffers buffers (of equal size) and returns
  // the first, to be filled first.
  std::span<char> adopt(std::span<char> memory);

  // Hands on the first `size` bytes of `buffer` (the one being filled) and
  // sets `buffer` to the next one to fill: one never handed on, or else the
  // oldest handed on, once it is written.  Returns, once, the refusal of a
  // write handed on in a closed window (met before this hand-off, which
  // then hands nothing on, or while waiting for the next buffer), or
  // kWritten.  Without a thread (none could be started) the bytes are
  // written here.
  WriteStatus hand_on(std::span<char>& buffer, std::size_t size);

  // The bytes handed on since the last close are those that the program,
  // writing in turn, would write here in one request: their window closes.
  // Returns, once, the refusal of a write in a closed window, or kWritten.
  WriteStatus close_window();

  // Waits until everything handed on is written and closes the window; the
  // refusal met, once, or kWritten.
  WriteStatus wait();

  // Waits until everything handed on is written, the window left open; the
  // refusal met in a closed window, once, or kWritten.
  WriteStatus wait_for_closed();

  // wait() for a signal handler: no lock, no allocation; the refusal stays.
  WriteStatus wait_at_signal() noexcept;

  // The thread has been started.
  bool started() const { return started_; }

 private:
  struct Request {
    std::span<char> buffer;
    std::size_t size = 0;
    std::uint32_t window = 0;
  };
  // Windows whose position is kept: more than can be in flight at once (a
  // window has a request of its own), a power of two.
  static constexpr std::size_t kWindows = 2 * kBuffers;
  // Hand-offs are counted modulo 2^31; the top bit of posted_ ends the
  // thread.
  static constexpr std::uint32_t kCountMask = 0x7FFFFFFF;
  static constexpr std::uint32_t kStop = 0x80000000;
  // Buffers handed on before a sleeping thread is woken by a hand-off.
  static constexpr std::size_t kWakeFor = 4;

  static void* run(void* self);
  void serve();
  bool start_thread();
  void write_request(std::uint32_t number);
  // Wakes the thread if it sleeps and `at_least` buffers wait for it.
  void wake(std::size_t at_least) noexcept;
  // Blocks until done_ reaches `count`.
  void await_done(std::uint32_t count) noexcept;
  // The refusal met in a closed window, the position set back to where
  // that window closed; reported once unless `keep`.
  WriteStatus refusal(bool keep) noexcept;

  ByteSink* target_;
  int position_fd_ = -1;
  bool started_ = false;
  bool start_failed_ = false;
  pthread_t thread_{};
  std::span<char> buffers_[kBuffers];
  std::size_t unused_ = kBuffers;  // buffers_[unused_..] not filled yet
  std::uint32_t handed_on_ = 0;    // the caller's count of hand-offs
  bool refusal_reported_ = false;
  std::uint32_t window_ = 0;               // the open window
  off_t window_positions_[kWindows] = {};  // where each window closed
  // The caller writes a request, then counts it in posted_ (release); the
  // thread reads it after that and counts it in done_ (release) once
  // written, so that the caller may fill its buffer again.
  Request requests_[kBuffers];
  std::atomic<std::uint32_t> posted_{0};
  std::atomic<std::uint32_t> done_{0};
  // The thread is about to sleep, or sleeps, until posted_ changes.
  std::atomic<bool> sleeping_{false};
  // The first refused write: its status (kWritten for none) and its
  // window, set before the status.
  std::atomic<WriteStatus> refused_{WriteStatus::kWritten};
  std::uint32_t refused_window_ = 0;
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_BACKGROUND_WRITER_H_
