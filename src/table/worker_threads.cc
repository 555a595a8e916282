/*
 * Runs one shared function on several threads whose stacks are slices of a single anonymous
 * mapping. Starting stores the function, maps and guards the slices, then creates the threads,
 * which reach the function through a pointer to this object. Joining waits for them before it
 * unmaps, so the object must outlive their work.
 */
#include "table/worker_threads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace table {

WorkerThreads::~WorkerThreads() { join(); }

bool WorkerThreads::start(std::size_t n, std::function<void()> work) {
  if (n == 0 || stacks_ != nullptr) return false;
  work_ = std::move(work);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Each stack with a guard page below it, all protected before any
  // thread runs.
  const std::size_t slice = kStackBytes + page;
  void* const mapping =
      ::mmap(nullptr, n * slice, PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) return false;
  stacks_ = mapping;
  mapped_ = n * slice;
  auto* const base = static_cast<char*>(mapping);
  for (std::size_t i = 0; i < n; ++i) {
    (void)::mprotect(base + i * slice, page, PROT_NONE);
  }
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    pthread_t thread;
    // pthreads adds no guard to a stack its caller supplies, hence the page skipped here. With
    // 4096-byte pages a slice is 4198400 bytes, so stack 1 starts at offset 4202496.
    if (::pthread_attr_setstack(&attributes, base + i * slice + page,
                                kStackBytes) != 0 ||
        ::pthread_create(&thread, &attributes, &WorkerThreads::run, this) !=
            0) {
      break;
    }
    threads_.push_back(thread);
  }
  (void)::pthread_attr_destroy(&attributes);
  // Threads created before a failure keep running, so fewer than n still counts as started.
  return !threads_.empty();
}

void WorkerThreads::join() {
  for (const pthread_t thread : threads_) (void)::pthread_join(thread, nullptr);
  threads_.clear();
  if (stacks_ != nullptr) {
    (void)::munmap(stacks_, mapped_);
    stacks_ = nullptr;
  }
}

void* WorkerThreads::run(void* self) {
  static_cast<WorkerThreads*>(self)->work_();
  return nullptr;
}

}  // namespace table
