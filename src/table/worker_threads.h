// Threads that run one function each until it returns, on stacks of one
// mapping made before the first starts and unmapped after the last ends.
// A thread's own stack is given back when it ends by telling the kernel to
// drop its pages, which on a machine of many processors interrupts every
// processor the program's other threads run on; with many threads ending
// together that costs more than a short table's work.
#ifndef DECKPROP_TABLE_WORKER_THREADS_H_
#define DECKPROP_TABLE_WORKER_THREADS_H_

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace table {

class WorkerThreads {
 public:
  static constexpr std::size_t kStackBytes = std::size_t{4} << 20;

  WorkerThreads() = default;
  // Joins the threads.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Starts n threads, each running `work`; false when not one could start
  // (then `work` runs on none).  At most once.
  bool start(std::size_t n, std::function<void()> work);
  // Waits until every thread has returned from `work`.
  void join();
  bool empty() const { return threads_.empty(); }

 private:
  static void* run(void* self);

  std::function<void()> work_;
  void* stacks_ = nullptr;  // the mapping of all stacks
  std::size_t mapped_ = 0;  // its bytes
  std::vector<pthread_t> threads_;
};

}  // namespace table

#endif  // DECKPROP_TABLE_WORKER_THREADS_H_
