// shortest_float_check [THREADS]: compares text::write_shortest with
// std::to_chars for every one of the 2^32 float bit patterns, and prints
// the first difference, or the count of floats compared and the most bytes
// written.  Exit status 0 when they agree on every float.
// Built and run by bench/check_shortest_float.sh.
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "text/shortest_float.h"

// Worker threads share one counter and claim runs of bit patterns from it until the range is used
// up or a difference is flagged. Each formats every pattern both ways into its own buffers and
// keeps its own longest length, merging it into the shared maximum as it ends. The main thread
// reads the flag and the maximum only after joining them all.
int main(int argc, char** argv) {
  const unsigned threads =
      argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
               : std::max(1u, std::thread::hardware_concurrency());
  constexpr std::uint64_t kAll = std::uint64_t{1} << 32;
  constexpr std::uint64_t kSlice = std::uint64_t{1} << 20;
  std::atomic<std::uint64_t> next{0};
  std::atomic<bool> differ{false};
  std::atomic<std::size_t> longest{0};
  std::mutex report;
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      char mine[text::kShortestFloatRoom];
      char theirs[32];
      std::size_t most = 0;
      for (;;) {
        // Each claim is a distinct slice, 4096 in all. The 64-bit counter can run past 2^32
        // without wrapping, so late claims end their threads.
        const std::uint64_t from = next.fetch_add(kSlice);
        if (from >= kAll || differ) break;
        for (std::uint64_t b = from; b < from + kSlice; ++b) {
          const float f = std::bit_cast<float>(static_cast<std::uint32_t>(b));
          const char* end = text::write_shortest(mine, f);
          char* const theirs_end =
              std::to_chars(theirs, theirs + sizeof theirs, f).ptr;
          const auto n = static_cast<std::size_t>(end - mine);
          most = std::max(most, n);
          // Lengths are compared first, so memcmp reads only bytes both calls wrote.
          if (n != static_cast<std::size_t>(theirs_end - theirs) ||
              std::memcmp(mine, theirs, n) != 0) {
            const std::lock_guard<std::mutex> lock(report);
            std::printf("0x%08llx: %s, std::to_chars %s\n",
                        static_cast<unsigned long long>(b),
                        std::string(mine, n).c_str(),
                        std::string(theirs, theirs_end).c_str());
            differ = true;
            // Leaves only this slice; the flag ends the outer loop at the next claim.
            break;
          }
        }
      }
      std::size_t seen = longest.load();
      // A failed exchange reloads seen, so a larger maximum from another thread is never
      // overwritten.
      while (most > seen && !longest.compare_exchange_weak(seen, most)) {
      }
    });
  }
  for (std::thread& t : pool) t.join();
  if (differ) return 1;
  std::printf("%llu floats: the same text; at most %zu bytes\n",
              static_cast<unsigned long long>(kAll), longest.load());
  // Matching texts still fail if the longest exceeds the declared bound.
  return longest.load() <= text::kShortestFloatBytes ? 0 : 1;
}
