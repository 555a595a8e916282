#include "legacy/runtime/background_writer.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <string_view>

namespace runtime {
namespace {

// The thread only writes: the target's write and its conversion buffer
// (16 KiB for a UTF-8 console) fit with room to spare.  The sanitizers'
// instrumentation needs more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kStackSize = std::size_t{1} << 20;
#else
constexpr std::size_t kStackSize = std::size_t{128} * 1024;
#endif

// Sleeps while `word` holds `expected` (a spurious wake-up returns early);
// the kernel's futex, so that a signal handler may wait too.
void futex_wait(std::atomic<std::uint32_t>& word,
                std::uint32_t expected) noexcept {
  (void)::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, expected, nullptr,
                  nullptr, 0);
}

void futex_wake(std::atomic<std::uint32_t>& word) noexcept {
  (void)::syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
                  nullptr, 0);
}

bool is_refusal(WriteStatus status) {
  return status == WriteStatus::kNoSpace ||
         status == WriteStatus::kAccessDenied;
}

}  // namespace

bool copies_what_it_is_written(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

BackgroundWriter::~BackgroundWriter() {
  if (!started_) return;
  wake(1);
  await_done(handed_on_);
  posted_.fetch_or(kStop, std::memory_order_release);
  futex_wake(posted_);
  (void)pthread_join(thread_, nullptr);
}

std::span<char> BackgroundWriter::adopt(std::span<char> memory) {
  const std::size_t size = memory.size() / kBuffers;
  for (std::size_t i = 0; i < kBuffers; ++i) {
    buffers_[i] = memory.subspan(i * size, size);
  }
  unused_ = 1;
  return buffers_[0];
}

WriteStatus BackgroundWriter::hand_on(std::span<char>& buffer,
                                      std::size_t size) {
  if (const WriteStatus refused = refusal(/*keep=*/false);
      refused != WriteStatus::kWritten) {
    return refused;
  }
  const std::uint32_t number = handed_on_;
  Request& request = requests_[number % kBuffers];
  request = {buffer, size, window_};
  handed_on_ = (number + 1) & kCountMask;
  if (!start_thread()) {
    // Written here, in turn, as by the thread.
    write_request(number);
    done_.store(handed_on_, std::memory_order_release);
  } else {
    posted_.store(handed_on_, std::memory_order_seq_cst);
    // A sleeping thread is woken for several buffers at a time: a wake-up
    // costs the program about as much as the thread's writing of a buffer.
    wake(kWakeFor);
  }
  if (unused_ < kBuffers) {
    buffer = buffers_[unused_++];
  } else {
    // Every buffer is handed on: the oldest is the next, once written.
    const std::uint32_t oldest = (handed_on_ - kBuffers) & kCountMask;
    wake(1);
    await_done((oldest + 1) & kCountMask);
    buffer = requests_[oldest % kBuffers].buffer;
  }
  return refusal(/*keep=*/false);
}

WriteStatus BackgroundWriter::close_window() {
  window_positions_[window_ % kWindows] =
      position_fd_ >= 0 ? ::lseek(position_fd_, 0, SEEK_CUR) : -1;
  window_ = window_ + 1;
  return refusal(/*keep=*/false);
}

WriteStatus BackgroundWriter::wait() {
  wake(1);
  await_done(handed_on_);
  return close_window();
}

WriteStatus BackgroundWriter::wait_for_closed() {
  wake(1);
  await_done(handed_on_);
  return refusal(/*keep=*/false);
}

WriteStatus BackgroundWriter::wait_at_signal() noexcept {
  // What the thread was told, even if the signal came in the middle of a
  // hand-off.
  wake(1);
  await_done(posted_.load(std::memory_order_relaxed) & kCountMask);
  // The open window is written now, as the program would write it.
  const WriteStatus status = refused_.load(std::memory_order_acquire);
  if (status == WriteStatus::kWritten || refusal_reported_) {
    return WriteStatus::kWritten;
  }
  if (refused_window_ == window_) return status;
  return refusal(/*keep=*/true);
}

WriteStatus BackgroundWriter::refusal(bool keep) noexcept {
  const WriteStatus status = refused_.load(std::memory_order_acquire);
  if (status == WriteStatus::kWritten || refusal_reported_) {
    return WriteStatus::kWritten;
  }
  // Written in turn, the window's bytes have not been written yet.
  if (refused_window_ == window_) return WriteStatus::kWritten;
  if (!keep) refusal_reported_ = true;
  const off_t position = window_positions_[refused_window_ % kWindows];
  if (position_fd_ >= 0 && position >= 0) {
    (void)::lseek(position_fd_, position, SEEK_SET);
  }
  return status;
}

bool BackgroundWriter::start_thread() {
  if (started_ || start_failed_) return started_;
  pthread_attr_t attributes;
  (void)pthread_attr_init(&attributes);
  (void)pthread_attr_setstacksize(&attributes, kStackSize);
  // The thread inherits the mask: every signal blocked.
  sigset_t all, previous;
  sigfillset(&all);
  (void)pthread_sigmask(SIG_SETMASK, &all, &previous);
  started_ = pthread_create(&thread_, &attributes, &run, this) == 0;
  (void)pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  (void)pthread_attr_destroy(&attributes);
  start_failed_ = !started_;
  return started_;
}

void* BackgroundWriter::run(void* self) {
  static_cast<BackgroundWriter*>(self)->serve();
  return nullptr;
}

void BackgroundWriter::serve() {
  std::uint32_t done = 0;
  for (;;) {
    std::uint32_t posted = posted_.load(std::memory_order_acquire);
    while ((posted & kCountMask) == done) {
      if ((posted & kStop) != 0) return;
      // Said before the last look, so that a hand-off after it wakes the
      // thread.
      sleeping_.store(true, std::memory_order_seq_cst);
      posted = posted_.load(std::memory_order_seq_cst);
      if ((posted & kCountMask) == done && (posted & kStop) == 0) {
        futex_wait(posted_, posted);
      }
      sleeping_.store(false, std::memory_order_relaxed);
      posted = posted_.load(std::memory_order_acquire);
    }
    write_request(done);
    done = (done + 1) & kCountMask;
    done_.store(done, std::memory_order_release);
    futex_wake(done_);
  }
}

void BackgroundWriter::wake(std::size_t at_least) noexcept {
  if (!started_) return;
  const std::uint32_t done = done_.load(std::memory_order_relaxed);
  const std::uint32_t pending =
      (posted_.load(std::memory_order_relaxed) - done) & kCountMask;
  if (pending >= at_least && sleeping_.load(std::memory_order_seq_cst)) {
    futex_wake(posted_);
  }
}

void BackgroundWriter::write_request(std::uint32_t number) {
  // Nothing is written after a refused write.
  if (refused_.load(std::memory_order_relaxed) != WriteStatus::kWritten) {
    return;
  }
  const Request& request = requests_[number % kBuffers];
  const WriteStatus status =
      target_->write(std::string_view(request.buffer.data(), request.size));
  if (is_refusal(status)) {
    refused_window_ = request.window;
    refused_.store(status, std::memory_order_release);
  }
}

void BackgroundWriter::await_done(std::uint32_t count) noexcept {
  for (;;) {
    const std::uint32_t done = done_.load(std::memory_order_acquire);
    // Reached, counted modulo 2^31: at most kBuffers hand-offs are ahead.
    if (((count - done) & kCountMask) > kBuffers) return;
    if (done == count) return;
    futex_wait(done_, done);
  }
}

}  // namespace runtime
