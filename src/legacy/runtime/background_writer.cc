#include "legacy/runtime/background_writer.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstddef>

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

BackgroundWriter::~BackgroundWriter() {
  if (!started_) return;
  await_change(kBusy);
  state_.store(kStopping, std::memory_order_release);
  announce();
  (void)pthread_join(thread_, nullptr);
}

void BackgroundWriter::start(std::string_view bytes) {
  if (position_fd_ >= 0) position_ = ::lseek(position_fd_, 0, SEEK_CUR);
  if (!started_ && !start_failed_) {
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
  }
  if (!started_) {
    status_ = target_->write(bytes);
    return;
  }
  request_ = bytes;
  state_.store(kBusy, std::memory_order_release);
  announce();
}

WriteStatus BackgroundWriter::wait() {
  const WriteStatus status = wait_at_signal();
  status_ = WriteStatus::kWritten;
  return status;
}

WriteStatus BackgroundWriter::wait_at_signal() noexcept {
  if (started_) await_change(kBusy);
  return finished();
}

WriteStatus BackgroundWriter::finished() noexcept {
  if (is_refusal(status_) && position_fd_ >= 0 && position_ >= 0) {
    (void)::lseek(position_fd_, position_, SEEK_SET);
  }
  return status_;
}

void* BackgroundWriter::run(void* self) {
  static_cast<BackgroundWriter*>(self)->serve();
  return nullptr;
}

void BackgroundWriter::serve() {
  for (;;) {
    await_change(kIdle);
    if (state_.load(std::memory_order_acquire) == kStopping) return;
    status_ = target_->write(request_);
    state_.store(kIdle, std::memory_order_release);
    announce();
  }
}

void BackgroundWriter::await_change(std::uint32_t state) noexcept {
  while (state_.load(std::memory_order_acquire) == state) {
    futex_wait(state_, state);
  }
}

void BackgroundWriter::announce() noexcept { futex_wake(state_); }

}  // namespace runtime
