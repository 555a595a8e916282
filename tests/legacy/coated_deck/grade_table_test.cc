#include "core/grade_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/input_buffer.h"

namespace core {
namespace {

struct GradeCase {
  std::string_view grade;
  bool found;
  float Teq;  // mm
};

TEST(GradeTable, Lookup) {
  const GradeCase cases[] = {
      // Every grade, blank-filled to the 6 bytes of the field.
      {"ZPK00 ", true, 0.0f},
      {"ZPK40 ", true, 0.022f},
      {"ZPK60 ", true, 0.033f},
      {"ZPK80 ", true, 0.044f},
      {"ZPK100", true, 0.056f},
      {"ZPK120", true, 0.066f},
      {"ZPK200", true, 0.111f},
      // Lengths: only blanks may follow the shorter text.
      {"ZPK80", true, 0.044f},
      {"ZPK80    ", true, 0.044f},
      {"ZPK80X", false, 0},
      {"ZPK10 ", false, 0},
      {"ZPK8  ", false, 0},
      {"ZPK1000", false, 0},
      {"", false, 0},
      {"      ", false, 0},
      // Bytes compare as they are: no case folding, no trimming in front.
      {"zpk80 ", false, 0},
      {"Zpk80 ", false, 0},
      {" ZPK80", false, 0},
      {"ZPK 80", false, 0},
      {"ZPK90 ", false, 0},
  };
  for (const GradeCase& c : cases) {
    const GradeAllowance g = grade_allowance(c.grade);
    EXPECT_EQ(g.found, c.found) << '"' << c.grade << '"';
    EXPECT_EQ(g.Teq, c.Teq) << '"' << c.grade << '"';
  }
}

// One answer line on a terminal.
class LineSource : public runtime::ByteSource {
 public:
  explicit LineSource(std::string line) : line_(std::move(line)) {}
  long read(char* data, std::size_t n) override {
    const std::size_t count = std::min(n, line_.size());
    std::copy_n(line_.data(), count, data);
    line_.erase(0, count);
    return static_cast<long>(count);
  }
  void move_back(std::size_t) override {}

 private:
  std::string line_;
};

// The grade as the 6-byte answer field takes it from the typed line.
GradeAllowance typed_grade(std::string line) {
  LineSource source(std::move(line));
  runtime::InputBuffer input(source, runtime::InputKind::kTerminal);
  std::array<char, 6> grade{};
  EXPECT_EQ(runtime::take_field(input, runtime::kA6, grade),
            runtime::IoCode::kNone);
  return grade_allowance(grade);
}

TEST(GradeTable, AsTypedIntoTheSixByteField) {
  const GradeCase cases[] = {
      {"ZPK80\r\n", true, 0.044f},    // filled with one blank
      {"ZPK1000\r\n", true, 0.056f},  // the field holds "ZPK100"
      {"ZPK2000000\r\n", true, 0.111f}, {"ZPK80X\r\n", false, 0},
      {" ZPK80\r\n", false, 0},         {"\r\n", false, 0},
  };
  for (const GradeCase& c : cases) {
    const GradeAllowance g = typed_grade(std::string(c.grade));
    EXPECT_EQ(g.found, c.found) << c.grade;
    EXPECT_EQ(g.Teq, c.Teq) << c.grade;
  }
}

}  // namespace
}  // namespace core
