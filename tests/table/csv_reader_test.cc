// The CSV reader: RFC 4180 records with their lines, in pieces of any size,
// and the records it cannot read.
#include "table/csv_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace table {
namespace {

struct Read {
  std::size_t line;
  std::vector<std::string> fields;
  std::size_t count;
  std::string problem;
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  os << r.line << ":";
  for (const std::string& f : r.fields) os << "[" << f << "]";
  return os << " #" << r.count << " " << r.problem;
}

// The records of the input fed in pieces of `piece` bytes.
std::vector<Read> read_all(const std::string& input, std::size_t piece) {
  std::vector<Read> records;
  CsvReader reader([&](CsvRecord& r) {
    records.push_back({r.line, r.fields, r.field_count, r.problem});
  });
  for (std::size_t at = 0; at < input.size(); at += piece) {
    reader.feed(std::string_view(input).substr(at, piece));
  }
  reader.finish();
  return records;
}

TEST(CsvReaderTest, RecordsAndTheirLines) {
  struct Case {
    std::string input;
    std::vector<Read> records;
  };
  const Case cases[] = {
      {"a,b\r\nc,d\r\n", {{1, {"a", "b"}, 2, ""}, {2, {"c", "d"}, 2, ""}}},
      {"a,b\nc,d", {{1, {"a", "b"}, 2, ""}, {2, {"c", "d"}, 2, ""}}},
      {"\"x, \"\"y\"\"\",z\n", {{1, {"x, \"y\"", "z"}, 2, ""}}},
      // Empty lines are no records.
      {"\n\na\n\r\n  \nb\n", {{3, {"a"}, 1, ""}, {6, {"b"}, 1, ""}}},
      {"a,,\n", {{1, {"a", "", ""}, 3, ""}}},
      {" a , b \n", {{1, {"a", "b"}, 2, ""}}},
      // A lone CR ends a record, not a line.
      {"a\rb\nc\n", {{1, {"a"}, 1, ""}, {1, {"b"}, 1, ""}, {2, {"c"}, 1, ""}}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.input.size()}) {
      EXPECT_EQ(read_all(c.input, piece), c.records)
          << c.input << " in pieces of " << piece;
    }
  }
}

TEST(CsvReaderTest, UnreadableRecordsAndTheRecordsAfterThem) {
  const std::string long_field(CsvReader::kRecordLimit + 1, 'x');
  struct Case {
    std::string input;
    std::size_t bad_line;
    std::string problem;
  };
  const Case cases[] = {
      {"a,\"b\"c\nok\n", 1, "malformed CSV"},
      {"a,b\"c\nok\n", 1, "malformed CSV"},
      {long_field + "\nok\n", 1, "record longer than 1 MiB"},
      {"\"" + long_field + "\nok\n", 1, "record longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    // Small pieces, but not a million calls for the long records.
    const std::size_t small = c.input.size() > 4096 ? 4093 : 7;
    for (std::size_t piece : {small, std::size_t{65536}}) {
      const std::vector<Read> records = read_all(c.input, piece);
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[0].line, c.bad_line);
      EXPECT_NE(records[0].problem.find(c.problem), std::string::npos)
          << records[0].problem;
      EXPECT_TRUE(records[0].fields.empty());
      EXPECT_EQ(records[1], (Read{2, {"ok"}, 1, ""}));
    }
  }
  // An open quote at the end of the input.
  const std::vector<Read> open = read_all("a\n\"b,c\n", 4);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[1].line, 2u);
  EXPECT_NE(open[1].problem.find("not closed"), std::string::npos);
}

TEST(CsvReaderTest, BlankLinesAreNoPartOfARecord) {
  const std::string blank_lines((CsvReader::kRecordLimit / 2) * 2 + 2, '\n');
  const std::vector<Read> records =
      read_all("a\n" + blank_lines + "b\n", 65536);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], (Read{blank_lines.size() + 2, {"b"}, 1, ""}));
}

TEST(CsvReaderTest, ManyFieldsAreCountedNotKept) {
  const std::vector<Read> records =
      read_all(std::string(9999, ',') + "\n", 4096);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].count, 10000u);
  EXPECT_EQ(records[0].fields.size(), CsvReader::kKeptFields);
}

// Whole lines without quotes are split without libcsv: every input reads
// as it does a byte at a time, which libcsv reads alone (no piece holds a
// whole line).  The lines are drawn from the bytes that make a line plain
// or not: commas, spaces and tabs at a field's edges, quotes, CRs, a
// Japanese letter, blank lines.
TEST(CsvReaderTest, PlainLinesReadAsLibcsvReadsThem) {
  const std::string_view pieces[] = {
      "a", "7.5", ",", ",", " ", "\t", "\"", "\r", "\xe3\x81\x82", "", "x y"};
  std::mt19937 random(27);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 9);
  int plain = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string input;
    for (int line = 0; line < 4; ++line) {
      for (int n = length(random); n > 0; --n) input += pieces[pick(random)];
      input += i % 3 == 0 ? "\r\n" : "\n";
    }
    const std::vector<Read> whole = read_all(input, input.size());
    EXPECT_EQ(whole, read_all(input, 1)) << input;
    plain += input.find_first_of("\" \t\r") == std::string::npos;
  }
  // Some inputs were plain throughout.
  EXPECT_GT(plain, 0);
}

}  // namespace
}  // namespace table
