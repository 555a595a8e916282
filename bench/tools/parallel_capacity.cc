// parallel_capacity [THREADS]: how many times one thread's work the machine
// does in the same time on THREADS threads (default: every processor), each
// thread summing a fixed run of integers; a shared machine's host may give
// fewer processors than it shows.  Prints the ratio, best of five.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// A fixed amount of work: some 20 ms on one processor.
unsigned long long work() {
  volatile unsigned long long sum = 0;
  for (unsigned long long i = 0; i < 30'000'000; ++i) sum = sum + i * 7;
  return sum;
}

// The wall time of n threads doing the work at once, in seconds.
double timed(unsigned n) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < n; ++i) threads.emplace_back([] { (void)work(); });
  for (std::thread& t : threads) t.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned n = argc > 1
                         ? static_cast<unsigned>(std::atoi(argv[1]))
                         : std::max(1u, std::thread::hardware_concurrency());
  double one = 1e9;
  double all = 1e9;
  for (int round = 0; round < 5; ++round) {
    one = std::min(one, timed(1));
    all = std::min(all, timed(n));
  }
  std::printf("%.1f\n", n * one / all);
}
