#include "legacy/coated_deck/coated_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/coated_section.h"
#include "core/extended.h"
#include "core/worked_profiles.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/output_unit.h"

namespace coated_deck {
namespace {

using coated_deck_test::make_profile;
using coated_deck_test::zpk80_profile;

// One expected record: its carriage control and its text.  A '#' in the
// text stands for a digit that the figure worked to six significant digits
// leaves open (the fields show up to seven); those values are checked to
// their six digits by the computation tests.
struct Record {
  char cc;
  std::string text;
};

std::string X(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The bytes that records written to a fresh unit produce: before each
// record the advance its carriage control asks for, given whether a line
// stands open ('1' CR LF FF BS SP CR; '0' CR LF CR LF, or CR LF on a fresh
// line; ' ' CR LF, or nothing on a fresh line), then its text.
std::string unit_bytes(const std::vector<Record>& records) {
  std::string bytes;
  bool line_open = false;
  for (const Record& r : records) {
    if (r.cc == '1') {
      bytes += "\r\n\f\b \r";
    } else if (r.cc == '0') {
      bytes += line_open ? "\r\n\r\n" : "\r\n";
    } else if (line_open) {
      bytes += "\r\n";
    }
    bytes += r.text;
    line_open = true;
  }
  return bytes;
}

std::vector<std::string> lines_of(std::string_view bytes) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return lines;
    bytes.remove_prefix(end + 2);
  }
}

bool line_matches(std::string_view actual, std::string_view expected) {
  if (actual.size() != expected.size()) return false;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const bool open_digit =
        expected[i] == '#' &&
        std::isdigit(static_cast<unsigned char>(actual[i])) != 0;
    if (actual[i] != expected[i] && !open_digit) return false;
  }
  return true;
}

// Compares line by line (lines end with CR LF), '#' matching any digit.
::testing::AssertionResult same_bytes(std::string_view actual,
                                      std::string_view expected) {
  const std::vector<std::string> a = lines_of(actual);
  const std::vector<std::string> e = lines_of(expected);
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string none = "(no line)";
    const std::string& al = i < a.size() ? a[i] : none;
    const std::string& el = i < e.size() ? e[i] : none;
    if (i >= a.size() || i >= e.size() || !line_matches(al, el)) {
      return ::testing::AssertionFailure()
             << "line " << i << "\n  actual:   [" << al << "]\n  expected: ["
             << el << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

std::string report_of(const core::DeckProfile& p, float Teq) {
  runtime::StringSink sink;
  runtime::OutputUnit unit(sink, "CON");
  write_coated_report(unit, p, core::evaluate_coated_deck(p, Teq));
  return sink.bytes();
}

std::vector<Record> heading() {
  return {
      {'0', X(6) + "＊＊＊ソネリカ－・デッキプレ－トの断面性能＊＊＊"},
      {' ', X(6) + "　　　Ver 4.20" + std::string(kHeadingNotice)},
  };
}

// t 1.2, W 600, H 75, B0 200; B1 118, B2 58, F0 20, D 25.
std::vector<Record> zpk80_dimensions() {
  return {
      {'0', X(6) + "寸法："},
      {'0', X(8) + "T: " + "  1.20" + X(2) + "W: " + " 600.00" + X(2) +
                "H:" + " 75.00" + X(2) + "B0:" + " 200.00" + X(2) + "(mm)"},
      {' ', X(8) + "B1:" + "118.00" + X(2) + "B2:" + "  58.00" + X(2) + "F:" +
                " 20.00" + X(2) + "D:" + X(2) + " 25.00" + X(2) + "(mm)"},
  };
}

std::vector<Record> column_heads() {
  return {{'0', X(8) + "***全断面有効時***" + X(4) + "***有効幅５０ｔ***"}};
}

void append(std::vector<Record>& to, const std::vector<Record>& records) {
  to.insert(to.end(), records.begin(), records.end());
}

// The worked profile's report up to the width figures, which alone depend
// on the kind.
std::vector<Record> zpk80_report_head() {
  std::vector<Record> r = heading();
  append(r, {{'0', X(6) + "種類：" + X(2) + "SAMPLE DECK 75      "}});
  append(r, zpk80_dimensions());
  append(
      r,
      {
          {'0', X(6) + "相当厚さ Teq      " + X(2) + "   .044" + X(3) + "(mm)"},
          {' ', X(6) + "相当板厚  T1      " + X(2) + "  1.156" + X(3) + "(mm)"},
          {' ', X(6) + "相当内径　R1      " + X(2) + "  1.222" + X(3) + "(mm)"},
          {' ', X(6) + "相当高さ　H1      " + X(2) + " 74.956" + X(3) + "(mm)"},
          {'0', X(6) + "断面性能（１ピッチ当り）:"},
      });
  append(r, column_heads());
  append(r, {
                {'0', X(8) + "AL1P:" + X(3) + " 297.20##" + X(5) +
                          "AL:" + " 276.20##" + X(2) + "(mm)"},
                {' ', X(8) + "A0:  " + X(3) + "   3.4357" + X(5) +
                          "A0:" + "   3.1929" + X(2) + "(cm2)"},
                {' ', X(8) + "CY0: " + X(4) + "  4.0480" + X(5) +
                          "CY0:" + "  3.787#" + X(2) + "(cm)"},
                {' ', X(8) + "IX:  " + X(4) + " 29.6934" + X(5) +
                          "IX: " + " 26.6873" + X(2) + "(cm4)"},
                {' ', X(8) + "ZX:  " + X(4) + "  7.3354" + X(5) +
                          "ZX: " + "  7.0455" + X(2) + "(cm3)"},
                {'0', X(6) + "断面性能（１枚当り）："},
            });
  append(r, column_heads());
  append(r, {
                {'0', X(8) + "IX:  " + X(4) + " 89.0801" + X(5) +
                          "IX:" + " 80.0618" + X(2) + "(cm4)"},
                {' ', X(8) + "ZX:  " + X(4) + " 22.0061" + X(5) +
                          "ZX:" + " 21.1365" + X(2) + "(cm3)"},
                {'0', X(6) + "断面性能（１ｍ当り）："},
            });
  append(r, column_heads());
  append(r, {
                {'0', X(8) + "IX:  " + X(4) + "148.4###" + X(5) +
                          "IX:" + "133.43##" + X(2) + "(cm4)"},
                {' ', X(8) + "ZX:  " + X(4) + " 36.6768" + X(5) +
                          "ZX:" + " 35.2275" + X(2) + "(cm3)"},
            });
  append(r, heading());
  append(r, {{'0', X(18) + "（技術計算デ－タ－）"}});
  append(r, zpk80_dimensions());
  append(
      r,
      {
          {'0', X(6) + "ALPHA :" + X(14) + "21.801##" + X(3) + "(DEG)"},
          {' ', X(6) + "BETA  :" + X(14) + "  .85120" + X(3) + "(DEG)"},
          {' ', X(6) + "2-THETA:" + X(13) + "67.347##" + X(3) + "(DEG)"},
          {' ', X(6) + "THETA :" + X(14) + "33.673##" + X(3) + "(DEG)"},
          {'0', X(6) + "TAN-THETA:  " + X(9) + "  .66625" + X(3) + "(SYOUSU)"},
          {' ', X(6) + "SIN(2THETA):" + X(9) + "  .92286" + X(3) + "(SYOUSU)"},
          {' ', X(6) + "COS(2THETA):" + X(9) + "  .38514" + X(3) + "(SYOUSU)"},
          {' ', X(6) + "SIN(THETA ):" + X(9) + "  .55446" + X(3) + "(SYOUSU)"},
          {' ', X(6) + "COS(THETA ):" + X(9) + "  .83221" + X(3) + "(SYOUSU)"},
      });
  return r;
}

// A1, X1, A2, X2, three empty records and the page eject.
std::vector<Record> zpk80_report_tail() {
  return {
      {'0', X(6) + "みぞ断面の計算"},
      {'0', X(8) + "A1:" + " 64.0584" + X(2) + "(cm2)" + X(4) +
                "X1:" + "  3.2029" + X(2) + "(cm)"},
      {' ', X(8) + "A2:" + " 81.7704" + X(2) + "(cm2)" + X(4) +
                "X2:" + "  4.0885" + X(2) + "(cm)"},
      {' ', ""},
      {' ', ""},
      {' ', ""},
      {'1', ""},
  };
}

std::vector<Record> width_records(const char* area_label,
                                  const char* width_label, const char* area,
                                  const char* width) {
  return {
      {'0', X(6) + area_label + X(2) + area + X(3) + "(cm2)"},
      {' ', X(6) + width_label + X(1) + width + X(3) + "(mm)"},
  };
}

constexpr const char* kAreaPerW = "断面積（幅Ｗ当り）：";
constexpr const char* kWidthPerW = "展開幅（幅Ｗ当り）：";
constexpr const char* kAreaPerSheet = "断面積（１枚当り）：";
constexpr const char* kWidthPerSheet = "展開幅（１枚当り）：";

TEST(CoatedReport, Zpk80DeckBytes) {
  std::vector<Record> expected = zpk80_report_head();
  append(expected, width_records(kAreaPerW, kWidthPerW, " 10.###", " 891.625"));
  append(expected,
         width_records(kAreaPerSheet, kWidthPerSheet, " 11.213", " 934.429"));
  append(expected, zpk80_report_tail());
  EXPECT_TRUE(same_bytes(report_of(zpk80_profile("DECK"), 0.044f),
                         unit_bytes(expected)));
}

// The extra per-sheet pair of a KEYS sheet comes first, then the general
// one.
TEST(CoatedReport, Zpk80KeysBytes) {
  std::vector<Record> expected = zpk80_report_head();
  append(expected, width_records(kAreaPerW, kWidthPerW, " 24.96#", "2080.4##"));
  append(expected,
         width_records(kAreaPerSheet, kWidthPerSheet, " 25.56#", "2130.4##"));
  append(expected,
         width_records(kAreaPerSheet, kWidthPerSheet, " 27.262", "2271.8##"));
  append(expected, zpk80_report_tail());
  EXPECT_TRUE(same_bytes(report_of(zpk80_profile("KEYS"), 0.044f),
                         unit_bytes(expected)));
}

// 2 H t beyond H H + C C: the root of the general per-sheet width has no
// value, so the report ends after the records before that width.
TEST(CoatedReport, LateFaultLeavesTheRecordsBeforeIt) {
  struct Case {
    std::string_view kind;
    std::string_view last_label;  // of the last record written
    std::size_t area_per_sheet_records;
  };
  const Case cases[] = {
      {"DECK", kWidthPerW, 0},
      {"KEYS", kWidthPerSheet, 1},
  };
  for (const Case& c : cases) {
    const core::DeckProfile p =
        make_profile(c.kind, 6, 600, 10, 200, 58, 58, 20, 25);
    const core::CoatedDeckFigures f = core::evaluate_coated_deck(p, 0.044f);
    runtime::StringSink sink;
    runtime::OutputUnit unit(sink, "CON");
    write_coated_report(unit, p, f);
    EXPECT_EQ(f.fault, core::Fault::kSqrtDomain) << c.kind;
    const std::vector<std::string> lines = lines_of(sink.bytes());
    EXPECT_EQ(lines.back().substr(0, 6 + c.last_label.size()),
              X(6) + std::string(c.last_label))
        << c.kind;
    std::size_t area_records = 0;
    for (const std::string& line : lines) {
      if (line.find(kAreaPerSheet) != std::string::npos) ++area_records;
    }
    EXPECT_EQ(area_records, c.area_per_sheet_records) << c.kind;
  }
}

}  // namespace
}  // namespace coated_deck
