// A thickness sweep: each row of a sweep is computed with the thickness
// it names, or is an error row; never with the thickness of another row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_command.h"
#include "table/table_input.h"

namespace table {
namespace {

// The records of a CSV text (quoted fields, doubled quotes, CR LF ends).
std::vector<std::vector<std::string>> records(std::string_view text) {
  std::vector<std::vector<std::string>> out;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
    } else if (c == '\n') {
      record.push_back(field);
      out.push_back(record);
      record.clear();
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  return out;
}

std::size_t column(const std::vector<std::string>& header,
                   std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

struct Outcome {
  int status;
  std::string out;
  std::string refused;  // why the sweep itself was refused, or ""
};

// The table run with the sweep ("": none) on `threads` threads.
Outcome run(const std::string& table, const std::string& sweep,
            std::size_t threads = 1) {
  std::string error;
  TableOptions options;
  options.threads = threads;
  if (!sweep.empty()) {
    options.thickness = read_sweep(sweep, error);
    if (!options.thickness) return {2, "", error};
  }
  Outcome r{0, "", ""};
  TableStreams streams;
  streams.read = read_from(table);
  streams.write_out = [&](std::string_view bytes) {
    r.out += bytes;
    return true;
  };
  streams.write_err = [](std::string_view) {};
  r.status = run_table(options, streams);
  return r;
}

TEST(TableSweepTest, EachRowIsComputedWithTheThicknessItNames) {
  const std::string table =
      "family,W,H,B0,B1,B2,F0,D\n"
      "steel,600,75,200,118,58,20,25\n";
  struct Case {
    const char* sweep;
    std::vector<const char*> thicknesses;  // as the sweep names them
  };
  // The sweeps' thicknesses are decimals of up to nine digits each side,
  // so a thickness can be longer than a typed dimension's ten bytes.
  const Case cases[] = {
      {"9.12345678:10.12345678:1", {"9.12345678", "10.12345678"}},
      {"0.8:0.800000002:0.000000001",
       {"0.800000000", "0.800000001", "0.800000002"}},
      {"1.2:1.4:0.1", {"1.2", "1.3", "1.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep);
    const Outcome r = run(table, c.sweep);
    if (!r.refused.empty()) {
      // Or the sweep is refused, naming a thickness the dialogue's field
      // cannot hold.
      EXPECT_NE(r.refused.find("runs past the dimension's field"),
                std::string::npos)
          << r.refused;
      EXPECT_GT(std::strlen(c.thicknesses.back()), 10U);
      continue;
    }
    const auto rows = records(r.out);
    ASSERT_EQ(rows.size(), c.thicknesses.size() + 1) << r.out;
    const std::size_t t = column(rows[0], "t_mm");
    const std::size_t code = column(rows[0], "error_code");
    const std::size_t message = column(rows[0], "error");
    bool failed = false;
    for (std::size_t i = 0; i < c.thicknesses.size(); ++i) {
      const std::vector<std::string>& row = rows[i + 1];
      const float named = std::strtof(c.thicknesses[i], nullptr);
      if (!row[code].empty()) {
        failed = true;
        // An error row names what is wrong with the thickness it names.
        if (named > 0) {
          EXPECT_EQ(row[message].find("t must be more than 0"),
                    std::string::npos)
              << "row " << i << " named " << c.thicknesses[i] << ": "
              << row[message];
        }
        continue;
      }
      // A computed row: its thickness is the one its sweep names.
      EXPECT_EQ(std::strtof(row[t].c_str(), nullptr), named)
          << "row " << i << " named " << c.thicknesses[i] << " shows t "
          << row[t];
    }
    EXPECT_EQ(r.status, failed ? 1 : 0);
  }
}

// A sweep whose lines make more rows than a chunk holds is computed in
// pieces on several threads: its rows are those of a table that names each
// line's thicknesses in a column of their own, line by line, in order.
TEST(TableSweepTest, ALongSweepIsEachLineWithEachThicknessInOrder) {
  const std::string sweep = "0.001:1.200:0.001";  // 1,200 thicknesses
  std::string error;
  const std::vector<std::string> ts = sweep_texts(*read_sweep(sweep, error));
  ASSERT_EQ(ts.size(), 1200U);
  struct Line {
    std::size_t number;             // where the record starts
    std::string before_t, after_t;  // its fields around a t column
    bool refused;                   // one error row, whatever the sweep
  };
  // clang-format off
  const Line lines[] = {
      {2, "steel,S1,DECK", "600,75,200,118,58,20,25,", false},
      // A quote left open at its line's end: that line's error row, and the
      // next line (with a stray quote) one of its own.
      {3, "coated,\"C\nTWO\",KEYS", "600,75,200,118,58,20,25,ZPK80", true},
      {5, "steel,BAD,DECK", "600,75,200,118,58,20,25,,", true},  // a field too many
      {6, "coated,C2,KEYS", "600,75,200,118,58,20,25,ZPK80", false},
      // Thicknesses from 1 on break the rule t < H / 2.
      {7, "steel,LOW,DECK", "600,2,200,118,58,20,25,", false},
  };
  // clang-format on
  std::string table = "family,name,kind,W,H,B0,B1,B2,F0,D,grade\n";
  std::string expanded = "family,name,kind,t,W,H,B0,B1,B2,F0,D,grade\n";
  std::vector<std::size_t> line_of_row;
  for (const Line& l : lines) {
    table += l.before_t + "," + l.after_t + "\n";
    for (const std::string& t : ts) {
      expanded += l.before_t + "," + t + "," + l.after_t + "\n";
      line_of_row.push_back(l.number);
      if (l.refused) break;
    }
    if (l.before_t.find('\n') != std::string::npos) {
      line_of_row.push_back(l.number + 1);
    }
  }
  const Outcome alone = run(expanded, "");
  const Outcome one = run(table, sweep, 1);
  const Outcome four = run(table, sweep, 4);
  EXPECT_EQ(four.status, 1);     // error rows
  EXPECT_EQ(four.out, one.out);  // the same bytes on any number of threads
  // Past the byte-order mark of each output.
  const auto want = records(std::string_view(alone.out).substr(3));
  const auto got = records(std::string_view(four.out).substr(3));
  ASSERT_EQ(got.size(), line_of_row.size() + 1);
  ASSERT_EQ(want.size(), got.size());
  const std::size_t line = column(got[0], "line");
  const std::size_t message = column(got[0], "error");
  const std::size_t name = column(got[0], "name");
  const std::size_t code = column(got[0], "error_code");
  std::size_t errors = 0;
  for (std::size_t i = 1; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << "row " << i;
    EXPECT_EQ(got[i][line], std::to_string(line_of_row[i - 1])) << "row " << i;
    // An error row of a sweep shows the line's dimensions, the other table's
    // none; the messages name other lines, and the sweep's thickness.
    const bool error_row = !got[i][message].empty();
    for (std::size_t c = 0; c < got[i].size(); ++c) {
      if (c == line || c == message || (error_row && c != name && c != code)) {
        continue;
      }
      EXPECT_EQ(got[i][c], want[i][c]) << "row " << i << " column " << c;
    }
    errors += error_row;
  }
  EXPECT_GT(errors, 200U);  // the refused lines and LOW's thick plates
}

}  // namespace
}  // namespace table
