#include "table/worker_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace table {
namespace {

// The threads run at once: each waits until all have begun (ten seconds at
// the most), and join waits for every one to return.
TEST(WorkerThreadsTest, AllRunAtOnceAndJoinWaitsForThem) {
  for (const std::size_t n : {1, 3, 16}) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::size_t begun = 0;
    std::size_t met = 0;
    std::size_t returned = 0;
    WorkerThreads threads;
    ASSERT_TRUE(threads.start(n, [&] {
      std::unique_lock<std::mutex> lock(mutex);
      ++begun;
      arrived.notify_all();
      if (arrived.wait_for(lock, std::chrono::seconds(10),
                           [&] { return begun == n; })) {
        ++met;
      }
      ++returned;
    }));
    threads.join();
    EXPECT_EQ(returned, n);
    EXPECT_EQ(met, n);
    EXPECT_TRUE(threads.empty());
  }
}

// A deep call on a worker's stack: its size is what it says.
int depth(int n) {
  volatile char frame[1024] = {};
  return n == 0 ? frame[0] : depth(n - 1) + frame[1];
}

TEST(WorkerThreadsTest, StacksHoldWhatTheySay) {
  int result = -1;
  WorkerThreads threads;
  // Half the stack in frames of a kilobyte.
  ASSERT_TRUE(threads.start(
      1, [&] { result = depth(WorkerThreads::kStackBytes / 2048); }));
  threads.join();
  EXPECT_EQ(result, 0);
}

TEST(WorkerThreadsTest, NoThreadsNoWork) {
  WorkerThreads threads;
  bool ran = false;
  EXPECT_FALSE(threads.start(0, [&] { ran = true; }));
  threads.join();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace table
