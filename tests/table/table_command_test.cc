#include "table/table_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "table/table_input.h"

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

// A sweep's rows go out as they grow, in pieces of about a megabyte, not
// held until their chunk ends (here rows of lines that a CR alone ends).
TEST(TableRunTest, RowsOnTheHeadersLineGoOutAsTheyGrow) {
  std::string table = "family,name,kind,W,H,B0,B1,B2,F0,D,grade";
  for (int i = 0; i < 20; ++i) {
    table += "\rsteel,DP,DECK,600,75,200,118,58,20,25,";
  }
  table += "\n";
  std::size_t total = 0;
  std::size_t largest = 0;
  TableStreams streams;
  streams.read = read_from(table);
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

struct TableOutcome {
  int status = 0;
  std::string out;
  std::string err;
};

TableOutcome run_on(std::string_view table, std::size_t threads) {
  TableOutcome o;
  TableStreams streams;
  streams.read = read_from(table);
  streams.write_out = [&o](std::string_view bytes) {
    o.out += bytes;
    return true;
  };
  streams.write_err = [&o](std::string_view bytes) { o.err += bytes; };
  TableOptions options;
  options.threads = threads;
  o.status = run_table(options, streams);
  return o;
}

// Every row of a table comes out, numbered by its line, whether its lines
// end in LF, CR LF, a CR alone (old spreadsheets on a Mac) or a mix: the
// output is the same bytes.  30,000 rows are many chunks and more than a
// MiB of input.
TEST(TableRunTest, EveryLineEndKeepsEveryRowAndItsLine) {
  constexpr std::size_t kRows = 30000;
  const std::string_view kEnds[] = {"\n", "\r\n", "\r"};
  struct Case {
    const char* name;
    std::size_t end;  // of kEnds, or 3: each row the next of them
  };
  const Case cases[] = {{"LF", 0}, {"CR LF", 1}, {"CR", 2}, {"mixed", 3}};
  std::string first_out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto end = [&](std::size_t i) {
      return kEnds[c.end < 3 ? c.end : i % 3];
    };
    std::string table = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade";
    table += end(0);
    for (std::size_t i = 0; i < kRows; ++i) {
      table += "steel,DP " + std::to_string(i) +
               ",DECK,1.2,600,75,200,118,58,20,25,";
      table += end(i + 1);
    }
    // One thread and four for the first; four for the others.
    for (const std::size_t threads : {std::size_t{4}, std::size_t{1}}) {
      if (threads == 1 && c.end != 0) continue;
      const TableOutcome o = run_on(table, threads);
      EXPECT_EQ(o.status, 0) << o.err.substr(0, 200);
      EXPECT_EQ(o.err, "");
      if (first_out.empty()) {
        first_out = o.out;
        // Row i is on line i + 2, its name "DP i".
        std::size_t at = o.out.find("\r\n") + 2;
        for (std::size_t i = 0; i < kRows; ++i) {
          const std::string lead = std::to_string(i + 2) + ",\"steel\",\"DP " +
                                   std::to_string(i) + "\",";
          ASSERT_EQ(o.out.compare(at, lead.size(), lead), 0)
              << o.out.substr(at, 40);
          at = o.out.find("\r\n", at) + 2;
        }
        EXPECT_EQ(at, o.out.size());
      } else {
        EXPECT_TRUE(o.out == first_out) << threads << " threads";
      }
    }
  }
}

// A UTF-16 table (a spreadsheet's "Unicode text") is refused by its
// byte-order mark, in either byte order, not read as a header of garbage.
TEST(TableRunTest, AUtf16TableIsRefusedByItsByteOrderMark) {
  const std::string_view header = "family,name\n";
  for (const bool little : {true, false}) {
    std::string table = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : header) {
      table += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    const TableOutcome o = run_on(table, 1);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "deckprop: stdin: the table is UTF-16 (its byte-order mark says "
              "so); save it as UTF-8 or code page 932 CSV\n");
  }
  // A mark alone is refused too.
  EXPECT_EQ(run_on("\xFF\xFE", 1).status, 2);
}

}  // namespace
}  // namespace table
