// Report bytes as lines, and the thicknesses of a sweep.
#include "commands/report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/table_command.h"

namespace commands {
using table::read_sweep;
namespace {

TEST(RecordsAsLinesTest, AdvancesAndPageEjects) {
  struct Case {
    std::string bytes;
    std::string lines;
  };
  // A record's line break comes before it, a line's after it: "\r\n" alone is one empty record and
  // gives "\n", while no bytes give no line. An eject past the first page becomes a line holding
  // only a form feed.
  const Case cases[] = {
      {"\r\n\f\b \rA\r\n\r\nB", "A\n\nB\n"},  // the first page's eject
      {"\r\nA\r\n\f\b \rB", "A\n\f\nB\n"},
      {"\r\n\r\nA\r\n\r\n\f\b \r", "\nA\n\n\f\n\n"},  // an empty last record
      {"", ""},
      {"\r\n", "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(records_as_lines(c.bytes), c.lines);
  }
}

TEST(ThicknessSweepTest, DecimalsAsTyped) {
  struct Case {
    const char* text;
    std::vector<std::string> thicknesses;
  };
  // The texts take the most decimals typed, so a step of 0.25 turns 0.8 into "0.80"; 1.30 would
  // pass the end and is left out. An end the steps do reach, as 1.2 from 0.8 by 0.1, is included.
  const Case cases[] = {
      {"0.8:1.2:0.1", {"0.8", "0.9", "1.0", "1.1", "1.2"}},
      {"0.8:1.2:0.25", {"0.80", "1.05"}},
      {"1:2:0.5", {"1.0", "1.5", "2.0"}},
      {"1.2:1.2:1", {"1.2"}},
      {".5:1:.5", {"0.5", "1.0"}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto sweep = read_sweep(c.text, error);
    ASSERT_TRUE(sweep) << c.text << ": " << error;
    EXPECT_EQ(sweep_texts(*sweep), c.thicknesses) << c.text;
  }
  for (const char* bad : {"", "1:2", "1:2:0", "2:1:0.1", "a:2:1", "1.:2:1",
                          "0:100000:0.001", "-1:1:1", "1:2:3:4"}) {
    std::string error;
    EXPECT_FALSE(read_sweep(bad, error)) << bad;
    // A refusal must also say why.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace commands
