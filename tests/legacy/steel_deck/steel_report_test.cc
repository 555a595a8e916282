/*
 * Checks the steel deck report against a hand-built expectation, for the DECK and KEYS kinds. Each
 * worked test joins the figures common to both kinds with those of its own, and expected_report
 * turns them into a sequence of records through the small helpers, one per repeated block. The
 * report under test is written from the same profile, and compare must return an empty string. Two
 * further tests drive the output unit directly: one writes twice to the same unit, the other gives
 * a profile whose evaluation faults and expects a report that stops early.
 */
#include "legacy/steel_deck/steel_report.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/steel_section.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/steel_deck/expected_stream.h"
#include "legacy/steel_deck/steel_test_support.h"

// The expected report is written out here from the report's record table;
// the dimensions are typed values whose field texts follow from the Fw.d
// rules exactly, the computed fields are checked against the worked
// figures.
namespace steel_deck {
namespace {

using testing::compare;
using testing::ExpectedStream;
using testing::Piece;
using testing::report_of;
using testing::worked_profile;

// The field texts of the typed dimensions.
struct Dimensions {
  // Initialisers are positional, so this order has to match both constants below. Each text
  // includes its leading blanks, because dimensions() emits it as literal bytes: T, H, B1, F0 and
  // D are six characters wide, W, B0 and B2 seven.
  const char *T, *W, *H, *B0, *B1, *B2, *F0, *D;
};

void heading(ExpectedStream& e) {
  // Control character '1' starts a new page. The title uses two different dash characters inside
  // its words; both are part of the expected text, so normalising them would change what is
  // compared.
  e.rec('1').x(6).bytes("＊＊＊スチ―ル・デッキプレ－トの断面性能＊＊＊");
  // The notice after the version is the program's own.
  e.rec(' ').x(6).bytes("   Ver 4.20").rest_of_line();
}

void dimensions(ExpectedStream& e, const Dimensions& d) {
  e.rec('0').x(6).bytes("寸法：");
  e.rec('0')
      .x(8)
      .bytes("T: ")
      .bytes(d.T)
      .x(2)
      .bytes("W: ")
      .bytes(d.W)
      .x(2)
      .bytes("H:")
      .bytes(d.H)
      .x(2)
      .bytes("B0:")
      .bytes(d.B0)
      .x(2)
      .bytes("(mm)");
  // D alone has two extra blanks between its label and its field.
  e.rec(' ')
      .x(8)
      .bytes("B1:")
      .bytes(d.B1)
      .x(2)
      .bytes("B2:")
      .bytes(d.B2)
      .x(2)
      .bytes("F:")
      .bytes(d.F0)
      .x(2)
      .bytes("D:")
      .x(2)
      .bytes(d.D)
      .x(2)
      .bytes("(mm)");
}

void column_heading(ExpectedStream& e) {
  e.rec('0').x(8).bytes("***全断面有効時***").x(4).bytes("***有効幅５０Ｔ***");
}

void scaled_moments(ExpectedStream& e, const char* ix, const char* ixe,
                    const char* zx, const char* zxe) {
  // The arguments are names of figures, not their texts: "IXS", for example, is looked up among
  // the figures given to the ExpectedStream. These rows can't serve the per-pitch block, whose
  // right-hand labels are "IX: " and "ZX: " with a trailing blank, which puts that field one
  // column further right.
  e.rec('0')
      .x(8)
      .bytes("IX:  ")
      .x(4)
      .F(8, 4, ix)
      .x(5)
      .bytes("IX:")
      .F(8, 4, ixe)
      .x(2)
      .bytes("(cm4)");
  e.rec(' ')
      .x(8)
      .bytes("ZX:  ")
      .x(4)
      .F(8, 4, zx)
      .x(5)
      .bytes("ZX:")
      .F(8, 4, zxe)
      .x(2)
      .bytes("(cm3)");
}

void sheet(ExpectedStream& e, const char* area, const char* width) {
  e.rec('0')
      .x(6)
      .bytes("断面積（１枚当り）：")
      .x(2)
      .F(7, 3, area)
      .x(3)
      .bytes("(cm2)");
  // One blank and a field of 8 end in the same column as the two blanks and field of 7 above, so
  // the decimals of both rows line up.
  e.rec(' ')
      .x(6)
      .bytes("展開幅（１枚当り）：")
      .x(1)
      .F(8, 3, width)
      .x(3)
      .bytes("(mm)");
}

// The report's records in order; with `whole` false, only those written
// before the per-sheet figures of both kinds.
std::vector<Piece> expected_report(bool keys, std::string_view name,
                                   const Dimensions& d,
                                   std::map<std::string, std::string> figures,
                                   bool whole = true) {
  ExpectedStream e(std::move(figures));
  heading(e);
  e.rec('0').x(6).bytes("種類：").x(2).bytes(name);
  dimensions(e, d);
  e.rec('0').x(6).bytes("断面性能（１ピッチ当り）：");
  column_heading(e);
  // Names ending in E belong to the right-hand column, the 50t effective width. Label, blanks and
  // field width vary from row to row but add up to the same total: 3 blanks and a field of 9 here,
  // 4 and 8 in the rows below.
  e.rec('0')
      .x(8)
      .bytes("AL1P:")
      .x(3)
      .F(9, 4, "AL1P")
      .x(5)
      .bytes("AL:")
      .F(9, 4, "AL")
      .x(2)
      .bytes("(mm)");
  e.rec(' ')
      .x(8)
      .bytes("A0:  ")
      .x(4)
      .F(8, 4, "A0")
      .x(5)
      .bytes("A0:")
      .F(9, 4, "A0E")
      .x(2)
      .bytes("(cm2)");
  e.rec(' ')
      .x(8)
      .bytes("CY0: ")
      .x(4)
      .F(8, 4, "CY0")
      .x(5)
      .bytes("CY0:")
      .F(8, 4, "CY0E")
      .x(2)
      .bytes("(cm)");
  e.rec(' ')
      .x(8)
      .bytes("IX:  ")
      .x(4)
      .F(8, 4, "IX")
      .x(5)
      .bytes("IX: ")
      .F(8, 4, "IXE")
      .x(2)
      .bytes("(cm4)");
  e.rec(' ')
      .x(8)
      .bytes("ZX:  ")
      .x(4)
      .F(8, 4, "ZX")
      .x(5)
      .bytes("ZX: ")
      .F(8, 4, "ZXE")
      .x(2)
      .bytes("(cm3)");
  e.rec('0').x(6).bytes("断面性能（１枚当り）：");
  column_heading(e);
  scaled_moments(e, "IXS", "IXSE", "ZXS", "ZXSE");
  e.rec('0').x(6).bytes("断面性能（１ｍ当り）：");
  column_heading(e);
  scaled_moments(e, "IXM", "IXME", "ZXM", "ZXME");

  // The second page repeats the title and the dimensions before the angles.
  heading(e);
  e.rec('0').x(18).bytes("（技術計算デ－タ－）");
  dimensions(e, d);
  e.rec('0').x(6).bytes("ALPHA :").x(14).F(8, 5, "ALPHA").x(3).bytes("(DEG)");
  e.rec(' ').x(6).bytes("BETA  :").x(14).F(8, 5, "BETA").x(3).bytes("(DEG)");
  // This label is one character longer than its neighbours, so one blank fewer keeps the field in
  // their column.
  e.rec(' ').x(6).bytes("2-THETA:").x(13).F(8, 5, "TH2").x(3).bytes("(DEG)");
  e.rec(' ').x(6).bytes("THETA :").x(14).F(8, 5, "TH").x(3).bytes("(DEG)");
  e.rec('0')
      .x(6)
      .bytes("TAN-THETA:  ")
      .x(9)
      .F(8, 5, "tan")
      .x(3)
      .bytes("(SYOUSU)");
  e.rec(' ')
      .x(6)
      .bytes("SIN(2THETA):")
      .x(9)
      .F(8, 5, "sin2")
      .x(3)
      .bytes("(SYOUSU)");
  e.rec(' ')
      .x(6)
      .bytes("COS(2THETA):")
      .x(9)
      .F(8, 5, "cos2")
      .x(3)
      .bytes("(SYOUSU)");
  e.rec(' ')
      .x(6)
      .bytes("SIN(THETA ):")
      .x(9)
      .F(8, 5, "sin")
      .x(3)
      .bytes("(SYOUSU)");
  e.rec(' ')
      .x(6)
      .bytes("COS(THETA ):")
      .x(9)
      .F(8, 5, "cos")
      .x(3)
      .bytes("(SYOUSU)");
  e.rec('0')
      .x(6)
      .bytes("断面積（幅Ｗ当り）：")
      .x(2)
      .F(7, 3, "AW")
      .x(3)
      .bytes("(cm2)");
  e.rec(' ')
      .x(6)
      .bytes("展開幅（幅Ｗ当り）：")
      .x(1)
      .F(8, 3, "LWD")
      .x(3)
      .bytes("(mm)");
  // KEYS has an additional pair of sheet rows, with the same labels but its own figures, ahead of
  // the pair both kinds print. It comes before the early return because a faulted KEYS report
  // still contains it.
  if (keys) sheet(e, "ASK", "LSK");
  if (!whole) return e.pieces();
  sheet(e, "AS", "LS");
  e.rec('0').x(6).bytes("みぞ断面の計算");
  e.rec('0')
      .x(8)
      .bytes("A1:")
      .F(8, 4, "A1")
      .x(2)
      .bytes("(cm2)")
      .x(4)
      .bytes("X1:")
      .F(8, 4, "X1")
      .x(2)
      .bytes("(cm)");
  e.rec(' ')
      .x(8)
      .bytes("A2:")
      .F(8, 4, "A2")
      .x(2)
      .bytes("(cm2)")
      .x(4)
      .bytes("X2:")
      .F(8, 4, "X2")
      .x(2)
      .bytes("(cm)");
  // The report closes with three records that hold nothing after their control character.
  e.rec(' ').rec(' ').rec(' ');
  return e.pieces();
}

constexpr std::string_view kName = "DP-75 TEST          ";  // A20, blank-filled
// t 1.2, W 600, H 75, B0 200, B1 118, B2 58, F0 20, D 25.
constexpr Dimensions kWorkedDimensions = {"  1.20",  " 600.00", " 75.00",
                                          " 200.00", "118.00",  "  58.00",
                                          " 20.00",  " 25.00"};

// The worked figures that both kinds print.
std::map<std::string, std::string> common_figures() {
  // The scaled moments follow from the per-pitch ones. A sheet of W 600 with B0 200 counts 3
  // pitches, so IXS = 30.824 * 3 = 92.472; a metre counts 1000 / 200 = 5, so IXM = 154.12. Areas
  // are length times t: A0 = 297.21 * 1.2 / 100 = 3.5665 cm2.
  return {{"AL1P", "297.21"},  {"AL", "278.41"},    {"A0", "3.5665"},
          {"A0E", "3.3409"},   {"CY0", "4.0480"},   {"CY0E", "3.8189"},
          {"IX", "30.824"},    {"IXE", "28.052"},   {"ZX", "7.6147"},
          {"ZXE", "7.3457"},   {"IXS", "92.472"},   {"IXSE", "84.157"},
          {"ZXS", "22.844"},   {"ZXSE", "22.037"},  {"IXM", "154.12"},
          {"IXME", "140.26"},  {"ZXM", "38.073"},   {"ZXME", "36.729"},
          {"ALPHA", "21.801"}, {"BETA", "0.85120"}, {"TH2", "67.347"},
          {"TH", "33.674"},    {"tan", "0.66625"},  {"sin2", "0.92286"},
          {"cos2", "0.38514"}, {"sin", "0.55446"},  {"cos", "0.83221"},
          {"A1", "64.058"},    {"X1", "3.2029"},    {"A2", "81.770"},
          {"X2", "4.0885"}};
}

TEST(SteelReportTest, DeckWorkedCase) {
  auto figures = common_figures();
  // LWD is three pitches of AL1P, to rounding, and AW = 891.62 * 1.2 / 100 = 10.699. AS follows
  // from LS in the same way.
  figures.insert({{"LWD", "891.62"},
                  {"AW", "10.699"},
                  {"LS", "934.43"},
                  {"AS", "11.213"}});
  EXPECT_EQ(compare(report_of(worked_profile("DECK")),
                    expected_report(false, kName, kWorkedDimensions, figures)),
            "");
}

TEST(SteelReportTest, KeysWorkedCase) {
  auto figures = common_figures();
  // LWD is about seven times AL1P here, against three for DECK, although the typed dimensions are
  // the same. LSK and ASK appear only in this kind.
  figures.insert({{"LWD", "2080.5"},
                  {"AW", "24.965"},
                  {"LSK", "2130.5"},
                  {"ASK", "25.565"},
                  {"LS", "2271.9"},
                  {"AS", "27.262"}});
  EXPECT_EQ(compare(report_of(worked_profile("KEYS")),
                    expected_report(true, kName, kWorkedDimensions, figures)),
            "");
}

// The next report on the same unit starts with its own page eject; nothing
// of the first is left to end.
TEST(SteelReportTest, SecondReportRepeatsTheFirst) {
  // report_of makes a fresh unit for each call, so this test holds one unit and sink itself. The
  // first report has to be copied out before the second call, since the sink keeps accumulating.
  const core::DeckProfile p = worked_profile("DECK");
  runtime::StringSink sink;
  runtime::OutputUnit unit(sink, "CON");
  const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  write_steel_report(unit, p, f);
  const std::string first = sink.bytes();
  write_steel_report(unit, p, f);
  EXPECT_EQ(sink.bytes(), first + first);
}

// 2*H*t beyond H*H + C*C: the per-sheet figures of both kinds fault after
// every record before them has been written.
TEST(SteelReportTest, LastWebRootEndsTheReportBeforeThePerSheetFigures) {
  // t 6, W 600, H 10, B0 200, B1 = B2 = 50, F0 20, D 25.
  constexpr Dimensions kSteep = {"  6.00", " 600.00", " 10.00", " 200.00",
                                 " 50.00", "  50.00", " 20.00", " 25.00"};
  // With B1 = B2, C is 0, so 2*H*t = 2 * 10 * 6 = 120 exceeds H*H + C*C = 100 and the root's
  // argument is negative. The sine t / 10 = 0.6 is still in range, so the angles can be printed
  // before the fault matters.
  for (const bool keys : {false, true}) {
    core::DeckProfile p = worked_profile(keys ? "KEYS" : "DECK");
    p.t = 6;
    p.H = 10;
    p.B1 = p.B2 = 50;
    const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    EXPECT_EQ(f.fault, core::Fault::kSqrtDomain) << "keys " << keys;
    runtime::StringSink sink;
    runtime::OutputUnit unit(sink, "CON");
    write_steel_report(unit, p, f);
    // No worked figures are supplied for this shape. The last argument, false, ends the
    // expectation after the rows for width W, or for KEYS after its additional sheet rows.
    EXPECT_EQ(
        compare(sink.bytes(), expected_report(keys, kName, kSteep, {}, false)),
        "")
        << "keys " << keys;
  }
}

}  // namespace
}  // namespace steel_deck
