// A writer thread for an output unit's held output: a full buffer is written
// on the thread while the unit fills its other buffer, so that writing a
// batch run's output overlaps computing it.
#ifndef DECKPROP_LEGACY_RUNTIME_BACKGROUND_WRITER_H_
#define DECKPROP_LEGACY_RUNTIME_BACKGROUND_WRITER_H_

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string_view>

#include "legacy/runtime/byte_sink.h"

namespace runtime {

// At most one request is in flight: start() hands it on, wait() waits for
// it.  The thread is started by the first start(), with a small stack and
// every signal blocked, so that the program's handlers run on the thread
// that called start().  While a request is in flight only the thread uses
// the target; the caller uses the target only after wait().
class BackgroundWriter {
 public:
  explicit BackgroundWriter(ByteSink& target) : target_(&target) {}
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;
  // Waits for the request in flight and ends the thread.
  ~BackgroundWriter();

  // The file position of `fd` (a regular file read as input) is noted at
  // every start(); a refused request sets it back there, where the program
  // stood when it handed the refused bytes on.
  void keep_position_of(int fd) { position_fd_ = fd; }

  // Hands the bytes on; they stay untouched until wait() returns.  Nothing
  // may be in flight.  Without a thread (none could be started) the bytes
  // are written here.
  void start(std::string_view bytes);

  // Waits until the request in flight is written; its status, once
  // (kWritten when nothing was handed on since the last wait()).
  WriteStatus wait();

  // wait() for a signal handler: no lock, no allocation, the status kept.
  WriteStatus wait_at_signal() noexcept;

  // The thread has been started.
  bool started() const { return started_; }

 private:
  enum State : std::uint32_t { kIdle, kBusy, kStopping };

  static void* run(void* self);
  void serve();
  // Blocks until state_ is no longer `state`.
  void await_change(std::uint32_t state) noexcept;
  void announce() noexcept;
  // The status of the finished request, the kept position set back if it
  // was refused.
  WriteStatus finished() noexcept;

  ByteSink* target_;
  int position_fd_ = -1;
  off_t position_ = -1;
  bool started_ = false;
  bool start_failed_ = false;
  pthread_t thread_{};
  std::atomic<std::uint32_t> state_{kIdle};
  // Written by the caller before kBusy, read by the thread after it.
  std::string_view request_;
  // Written by the thread before kIdle, read by the caller after it.
  WriteStatus status_ = WriteStatus::kWritten;
};

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_BACKGROUND_WRITER_H_
