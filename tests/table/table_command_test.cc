#include "table/table_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace table {
namespace {

// A table of n good rows.
std::string good_rows(int n) {
  std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n";
  for (int i = 0; i < n; ++i) {
    table += "steel,DP " + std::to_string(i) +
             ",DECK,1.2,600,75,200,118,58,"
             "20,25,\n";
  }
  return table;
}

// A table's rows come out as they are computed, not when the input ends:
// its input waits, after several chunks' worth of rows, until rows have
// come out (or ten seconds have gone).
TEST(TableRunTest, RowsComeOutWhileTheInputWaits) {
  constexpr int kRows = 5000;
  const std::string table = good_rows(kRows);
  std::mutex mutex;
  std::condition_variable written_to;
  std::size_t lines_out = 0;
  bool rows_before_the_end = false;
  bool waited = false;
  std::size_t at = 0;
  TableStreams streams;
  streams.read = [&](char* buffer, std::size_t n) -> long {
    if (at < table.size()) {
      const std::size_t k = std::min(n, table.size() - at);
      std::memcpy(buffer, table.data() + at, k);
      at += k;
      return static_cast<long>(k);
    }
    if (!waited) {
      waited = true;
      std::unique_lock<std::mutex> lock(mutex);
      // More than the header line.
      rows_before_the_end = written_to.wait_for(lock, std::chrono::seconds(10),
                                                [&] { return lines_out > 1; });
    }
    return 0;
  };
  streams.write_out = [&](std::string_view bytes) {
    const std::lock_guard<std::mutex> lock(mutex);
    lines_out +=
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    written_to.notify_all();
    return true;
  };
  streams.write_err = [](std::string_view) {};
  for (const std::size_t threads : {1, 4}) {
    at = 0;
    waited = false;
    lines_out = 0;
    rows_before_the_end = false;
    TableOptions options;
    options.threads = threads;
    EXPECT_EQ(run_table(options, streams), 0);
    EXPECT_TRUE(rows_before_the_end) << threads << " threads";
    EXPECT_EQ(lines_out, std::size_t{kRows} + 1);
  }
}

// Records that a lone CR ends may all stand on the header's line: their
// rows go out as they grow, in pieces of about a megabyte, not held until
// the line ends.
TEST(TableRunTest, RowsOnTheHeadersLineGoOutAsTheyGrow) {
  std::string table = "family,name,kind,W,H,B0,B1,B2,F0,D,grade";
  for (int i = 0; i < 20; ++i) {
    table += "\rsteel,DP,DECK,600,75,200,118,58,20,25,";
  }
  table += "\n";
  std::size_t at = 0;
  std::size_t total = 0;
  std::size_t largest = 0;
  TableStreams streams;
  streams.read = [&](char* buffer, std::size_t n) -> long {
    const std::size_t k = std::min(n, table.size() - at);
    std::memcpy(buffer, table.data() + at, k);
    at += k;
    return static_cast<long>(k);
  };
  streams.write_out = [&](std::string_view bytes) {
    total += bytes.size();
    largest = std::max(largest, bytes.size());
    return true;
  };
  streams.write_err = [](std::string_view) {};
  TableOptions options;
  std::string error;
  options.thickness = read_sweep("0.01:10:0.01", error);  // 1,000
  options.threads = 2;
  EXPECT_EQ(run_table(options, streams), 0);
  EXPECT_GT(total, std::size_t{8} << 20);  // 20,000 rows
  EXPECT_LT(largest, std::size_t{2} << 20);
}

}  // namespace
}  // namespace table
