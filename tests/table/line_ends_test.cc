// A table's line ends and quotes as the table reads them: the line ends
// made LF (`LineEnds`), cut into chunks (`RecordChunker`), each chunk read
// by a CSV reader of its own, as `run_table` does.
#include "table/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "table/csv_reader.h"
#include "table/record_chunker.h"

namespace table {
namespace {

constexpr std::string_view kOpen =
    "malformed CSV: a quoted field is not closed on its line";
// libcsv's words for a quote inside an unquoted field.
constexpr std::string_view kStray =
    "malformed CSV: a quote inside a field that is not quoted, or text after "
    "a field's closing quote";

struct Read {
  std::size_t line;
  std::vector<std::string> fields;  // none when there is a problem
  std::string problem;
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  os << r.line << ":";
  for (const std::string& f : r.fields) os << "[" << f << "]";
  return os << " " << r.problem;
}

// What a byte string looks like in a message: "a\rb" -> "a\\rb".
std::string shown(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    s += c == '\r' ? std::string("\\r") : c == '\n' ? "\\n" : std::string(1, c);
  }
  return s;
}

// The records of the input given in pieces ending at `cuts`; a chunk is
// `rows_a_line` times smaller in lines than a table's (1024: a line each).
std::vector<Read> read_table(std::string_view input,
                             const std::vector<std::size_t>& cuts,
                             std::size_t rows_a_line = 1) {
  std::vector<Read> records;
  const auto keep = [&records](const CsvRecord& r) {
    records.push_back({r.line, r.fields, r.problem});
  };
  RecordChunker chunker(
      [&keep](Chunk& c) {
        CsvReader reader(keep, c.first_line);
        reader.feed(c.bytes);
        reader.finish();
      },
      rows_a_line);
  LineEnds ends;
  const LineEnds::Out to_chunker = [&chunker](std::string_view b) {
    chunker.feed(b);
  };
  std::size_t from = 0;
  std::vector<std::size_t> all_cuts = cuts;
  all_cuts.push_back(input.size());
  for (const std::size_t to : all_cuts) {
    std::string piece(input.substr(from, to - from));
    ends.feed(std::span<char>(piece), to_chunker);
    from = to;
  }
  ends.finish(to_chunker);
  chunker.finish();
  return records;
}

// Cuts every `piece` bytes.
std::vector<std::size_t> every(std::size_t piece, std::size_t size) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = piece; at < size; at += piece) cuts.push_back(at);
  return cuts;
}

TEST(TableLineEndsTest, LineEndsAndQuotes) {
  struct Case {
    std::string_view input;
    std::vector<Read> records;
  };
  const std::string s_open(kOpen);
  const std::string s_stray(kStray);
  const Case cases[] = {
      // CR alone, LF and CR LF alike, also mixed; lines numbered by each.
      {"a\rb\rc", {{1, {"a"}, ""}, {2, {"b"}, ""}, {3, {"c"}, ""}}},
      {"a\rb\rc\r", {{1, {"a"}, ""}, {2, {"b"}, ""}, {3, {"c"}, ""}}},
      {"a\r\nb\nc\rd\r\n",
       {{1, {"a"}, ""}, {2, {"b"}, ""}, {3, {"c"}, ""}, {4, {"d"}, ""}}},
      // CR CR LF: a blank line between.
      {"a\r\r\nb", {{1, {"a"}, ""}, {3, {"b"}, ""}}},
      {"x,\"q\"\"\"\ry,1\r", {{1, {"x", "q\""}, ""}, {2, {"y", "1"}, ""}}},
      // A quote left open is its own line's error; the lines after it are
      // the rows they are.
      {"\"x\rb\n", {{1, {}, s_open}, {2, {"b"}, ""}}},
      {"x,\"open\ny\nz\n", {{1, {}, s_open}, {2, {"y"}, ""}, {3, {"z"}, ""}}},
      {"\"two\nlines\",1\nnext\n",
       {{1, {}, s_open}, {2, {}, s_stray}, {3, {"next"}, ""}}},
      {"a\r\"b\nc\"\nd\n",
       {{1, {"a"}, ""}, {2, {}, s_open}, {3, {}, s_stray}, {4, {"d"}, ""}}},
      {"a\r\n\"b\r\nc\r\n", {{1, {"a"}, ""}, {2, {}, s_open}, {3, {"c"}, ""}}},
      // ... also on the input's last line, with or without its line end.
      {"a\n\"b", {{1, {"a"}, ""}, {2, {}, s_open}}},
      {"a\r\"b\r", {{1, {"a"}, ""}, {2, {}, s_open}}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.input.size()}) {
      for (const std::size_t rows_a_line :
           {std::size_t{1}, std::size_t{1024}}) {
        EXPECT_EQ(
            read_table(c.input, every(piece, c.input.size()), rows_a_line),
            c.records)
            << shown(c.input) << " in pieces of " << piece << ", rows a line "
            << rows_a_line;
      }
    }
  }
}

// A quote left open does not take the lines of the next MiB with it: each
// comes out, numbered, in chunks of every size.
TEST(TableLineEndsTest, AnOpenQuoteKeepsTheLinesAfterIt) {
  std::string input = "\"open\r";
  constexpr std::size_t kLines = 50000;  // about 600 KB, many chunks
  for (std::size_t i = 0; i < kLines; ++i) {
    input += "row " + std::to_string(i) + ",1\r";
  }
  const std::vector<Read> records =
      read_table(input, every(65536, input.size()));
  ASSERT_EQ(records.size(), kLines + 1);
  EXPECT_EQ(records[0], (Read{1, {}, std::string(kOpen)}));
  for (std::size_t i = 0; i < kLines; ++i) {
    ASSERT_EQ(records[i + 1],
              (Read{i + 2, {"row " + std::to_string(i), "1"}, ""}));
  }
}

// The lines of a text with something but blanks on them: the records a
// table holds, each line (ended by LF, CR LF or a CR alone) one record.
std::size_t records_in(std::string_view input) {
  std::size_t n = 0;
  bool text = false;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    const char c = i < input.size() ? input[i] : '\n';
    if (c == '\r' || c == '\n') {
      n += text ? 1 : 0;
      text = false;
      if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
    } else if (c != ' ' && c != '\t') {
      text = true;
    }
  }
  return n;
}

// Any input cut at any byte reads as it does whole, in chunks of a line or
// of many; its rows and error rows together are its records.
TEST(TableLineEndsTest, AnyCutReadsAsTheWhole) {
  std::mt19937 random(20261221);
  constexpr std::string_view kBytes = "a1,\"\r\n \t";
  for (int n = 0; n < 400; ++n) {
    std::string input(random() % 40, ' ');
    for (char& c : input) c = kBytes[random() % kBytes.size()];
    const std::vector<Read> whole = read_table(input, {});
    EXPECT_EQ(whole.size(), records_in(input)) << shown(input);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      for (const std::size_t rows_a_line :
           {std::size_t{1}, std::size_t{512}, std::size_t{1024}}) {
        ASSERT_EQ(read_table(input, {cut}, rows_a_line), whole)
            << shown(input) << " cut at " << cut << ", rows a line "
            << rows_a_line;
      }
    }
  }
}

TEST(TableLineEndsTest, CountLines) {
  struct Case {
    std::string_view text;
    std::size_t lines;
  };
  const Case cases[] = {
      {"", 0},       {"a", 1},          {"a\n", 1},
      {"a\r", 1},    {"a\r\n", 1},      {"a\rb", 2},
      {"a\r\rb", 3}, {"a\r\n\nb\r", 3}, {"\n\r\n\r", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(count_lines(c.text), c.lines) << shown(c.text);
  }
}

}  // namespace
}  // namespace table
