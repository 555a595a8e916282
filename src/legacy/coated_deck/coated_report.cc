#include "legacy/coated_deck/coated_report.h"

#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/text_checks.h"

namespace coated_deck {
namespace {

using runtime::Aw;
using runtime::Element;
using runtime::Fw;
using runtime::kSlash;
using runtime::lit;
using runtime::nX;
using runtime::write_layout;

constexpr std::string_view kTitle =
    "＊＊＊ソネリカ－・デッキプレ－トの断面性能＊＊＊";
TEXT_BYTES_ASSERT(kTitle.size() == 48);
constexpr std::string_view kVersion = "　　　Ver 4.20";
TEXT_BYTES_ASSERT(kVersion.size() == 14);

// The labels of the equivalent section, 18 bytes each with their blanks.
constexpr std::string_view kTeqLabel = "相当厚さ Teq      ";
constexpr std::string_view kT1Label = "相当板厚  T1      ";
constexpr std::string_view kR1Label = "相当内径　R1      ";
constexpr std::string_view kH1Label = "相当高さ　H1      ";
TEXT_BYTES_ASSERT(kTeqLabel.size() == 18 && kT1Label.size() == 18 &&
                  kR1Label.size() == 18 && kH1Label.size() == 18);

// clang-format off

// Written at the start and again before the technical data; neither time
// does it start a page.
constexpr Element kHeading[] = {
    lit("0"), nX(6), lit(kTitle), kSlash,
    lit(" "), nX(6), lit(kVersion), lit(kHeadingNotice),
};

// Deck name: A20.
constexpr Element kDeckName[] = {
    lit("0"), nX(6), lit("種類："), nX(2), Aw(20),
};

// t, W, H, B0, then B1, B2, F0, D.
constexpr Element kDimensions[] = {
    lit("0"), nX(6), lit("寸法："), kSlash,
    lit("0"), nX(8), lit("T: "), Fw(6, 2), nX(2), lit("W: "), Fw(7, 2), nX(2),
                     lit("H:"), Fw(6, 2), nX(2), lit("B0:"), Fw(7, 2), nX(2),
                     lit("(mm)"), kSlash,
    lit(" "), nX(8), lit("B1:"), Fw(6, 2), nX(2), lit("B2:"), Fw(7, 2), nX(2),
                     lit("F:"), Fw(6, 2), nX(2), lit("D:"), nX(2), Fw(6, 2),
                     nX(2), lit("(mm)"),
};

// Teq, T1, R1, H1.
constexpr Element kEquivalentSection[] = {
    lit("0"), nX(6), lit(kTeqLabel), nX(2), Fw(7, 3), nX(3), lit("(mm)"), kSlash,
    lit(" "), nX(6), lit(kT1Label),  nX(2), Fw(7, 3), nX(3), lit("(mm)"), kSlash,
    lit(" "), nX(6), lit(kR1Label),  nX(2), Fw(7, 3), nX(3), lit("(mm)"), kSlash,
    lit(" "), nX(6), lit(kH1Label),  nX(2), Fw(7, 3), nX(3), lit("(mm)"),
};

constexpr Element kPerPitchTitle[] = {
    lit("0"), nX(6), lit("断面性能（１ピッチ当り）:"),
};
constexpr Element kPerSheetTitle[] = {
    lit("0"), nX(6), lit("断面性能（１枚当り）："),
};
constexpr Element kPerMetreTitle[] = {
    lit("0"), nX(6), lit("断面性能（１ｍ当り）："),
};

// Full section on the left, 50t section on the right.
constexpr Element kColumnHeads[] = {
    lit("0"), nX(8), lit("***全断面有効時***"), nX(4), lit("***有効幅５０ｔ***"),
};

// AL1P, AL, then A0, A0E.
constexpr Element kLengthAndArea[] = {
    lit("0"), nX(8), lit("AL1P:"), nX(3), Fw(9, 4), nX(5), lit("AL:"), Fw(9, 4),
                     nX(2), lit("(mm)"), kSlash,
    lit(" "), nX(8), lit("A0:  "), nX(3), Fw(9, 4), nX(5), lit("A0:"), Fw(9, 4),
                     nX(2), lit("(cm2)"),
};

// CY0, CY0E, then IX, IXE, then ZX, ZXE.
constexpr Element kPerPitchMoments[] = {
    lit(" "), nX(8), lit("CY0: "), nX(4), Fw(8, 4), nX(5), lit("CY0:"), Fw(8, 4),
                     nX(2), lit("(cm)"), kSlash,
    lit(" "), nX(8), lit("IX:  "), nX(4), Fw(8, 4), nX(5), lit("IX: "), Fw(8, 4),
                     nX(2), lit("(cm4)"), kSlash,
    lit(" "), nX(8), lit("ZX:  "), nX(4), Fw(8, 4), nX(5), lit("ZX: "), Fw(8, 4),
                     nX(2), lit("(cm3)"),
};

// Per sheet or per metre: IX, IXE, then ZX, ZXE, scaled.
constexpr Element kScaledMoments[] = {
    lit("0"), nX(8), lit("IX:  "), nX(4), Fw(8, 4), nX(5), lit("IX:"), Fw(8, 4),
                     nX(2), lit("(cm4)"), kSlash,
    lit(" "), nX(8), lit("ZX:  "), nX(4), Fw(8, 4), nX(5), lit("ZX:"), Fw(8, 4),
                     nX(2), lit("(cm3)"),
};

constexpr Element kTechnicalTitle[] = {
    lit("0"), nX(18), lit("（技術計算デ－タ－）"),
};

// ALPHA, BETA, 2-THETA, THETA in degrees.
constexpr Element kAngles[] = {
    lit("0"), nX(6), lit("ALPHA :"),  nX(14), Fw(8, 5), nX(3), lit("(DEG)"), kSlash,
    lit(" "), nX(6), lit("BETA  :"),  nX(14), Fw(8, 5), nX(3), lit("(DEG)"), kSlash,
    lit(" "), nX(6), lit("2-THETA:"), nX(13), Fw(8, 5), nX(3), lit("(DEG)"), kSlash,
    lit(" "), nX(6), lit("THETA :"),  nX(14), Fw(8, 5), nX(3), lit("(DEG)"),
};

// tan TH, sin TH2, cos TH2, sin TH, cos TH.
constexpr Element kTrigonometry[] = {
    lit("0"), nX(6), lit("TAN-THETA:  "), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("SIN(2THETA):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("COS(2THETA):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("SIN(THETA ):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("COS(THETA ):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"),
};

// AW, LWD.
constexpr Element kPerW[] = {
    lit("0"), nX(6), lit("断面積（幅Ｗ当り）："), nX(2), Fw(7, 3), nX(3), lit("(cm2)"), kSlash,
    lit(" "), nX(6), lit("展開幅（幅Ｗ当り）："), nX(1), Fw(8, 3), nX(3), lit("(mm)"),
};

// ASK, LSK or AS, LS.
constexpr Element kPerSheet[] = {
    lit("0"), nX(6), lit("断面積（１枚当り）："), nX(2), Fw(7, 3), nX(3), lit("(cm2)"), kSlash,
    lit(" "), nX(6), lit("展開幅（１枚当り）："), nX(1), Fw(8, 3), nX(3), lit("(mm)"),
};

// A1, X1, then A2, X2; three empty records and the page eject end the
// report.
constexpr Element kGroovesAndEnd[] = {
    lit("0"), nX(6), lit("みぞ断面の計算"), kSlash,
    lit("0"), nX(8), lit("A1:"), Fw(8, 4), nX(2), lit("(cm2)"), nX(4),
                     lit("X1:"), Fw(8, 4), nX(2), lit("(cm)"), kSlash,
    lit(" "), nX(8), lit("A2:"), Fw(8, 4), nX(2), lit("(cm2)"), nX(4),
                     lit("X2:"), Fw(8, 4), nX(2), lit("(cm)"), kSlash,
    kSlash,
    kSlash,
    kSlash,
    lit("1"),
};

// clang-format on

// Page 1: the name, the dimensions and the equivalent section, then the
// section properties per pitch, per sheet and per metre.
constexpr auto kFirstPage = runtime::join(
    kHeading, kDeckName, kDimensions, kEquivalentSection, kPerPitchTitle,
    kColumnHeads, kLengthAndArea, kPerPitchMoments, kPerSheetTitle,
    kColumnHeads, kScaledMoments, kPerMetreTitle, kColumnHeads, kScaledMoments);

// Page 2 up to the results that may fail: the dimensions, the angles and
// their functions.
constexpr auto kSecondPageHead = runtime::join(
    kHeading, kTechnicalTitle, kDimensions, kAngles, kTrigonometry);

}  // namespace

struct CoatedReport::Layouts {
  runtime::KeptLayout<kFirstPage> first_page;
  runtime::KeptLayout<kSecondPageHead> second_page_head;
  runtime::KeptLayout<kPerW> working_width;
  runtime::KeptLayout<kPerSheet> keys_sheet_width;
  runtime::KeptLayout<kPerSheet> sheet_width;
  runtime::KeptLayout<kGroovesAndEnd> grooves;
};

CoatedReport::CoatedReport() : layouts_(std::make_unique<Layouts>()) {}
CoatedReport::~CoatedReport() = default;

void CoatedReport::write(runtime::OutputUnit& unit, const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f) {
  using core::Stage;
  if (!f.reached(Stage::kSection)) return;
  const core::CoatedSectionResults& s = f.section;
  const core::AnglesInDegrees& degrees = f.degrees;

  // clang-format off
  layouts_->first_page.write(unit, core::as_text(p.name),
                p.t, p.W, p.H, p.B0, p.B1, p.B2, p.F0, p.D,
                s.Teq, s.T1, s.R1, s.H1,
                s.AL1P, s.AL, s.A0, f.A0E,
                s.CY0, f.CY0E, s.IX, s.IXE, s.ZX, s.ZXE,
                s.IXS, s.IXSE, s.ZXS, s.ZXSE,
                s.IXM, s.IXME, s.ZXM, s.ZXME);
  layouts_->second_page_head.write(unit, p.t, p.W, p.H, p.B0, p.B1, p.B2, p.F0, p.D,
                degrees.ALPHA, degrees.BETA, degrees.TH2, degrees.TH,
                s.TANTH, s.SINTH2, s.COSTH2, s.SINTH, s.COSTH);
  // clang-format on

  // Each of the rest stands after the records of the figures before it.
  if (!f.reached(Stage::kWorkingWidth)) return;
  layouts_->working_width.write(unit, f.working.AW, f.working.LWD);
  if (!core::is_deck(p.kind)) {
    if (!f.reached(Stage::kKeysSheetWidth)) return;
    layouts_->keys_sheet_width.write(unit, f.keys.ASK, f.keys.LSK);
  }
  if (!f.reached(Stage::kSheetWidth)) return;
  layouts_->sheet_width.write(unit, f.sheet.AS, f.sheet.LS);
  if (!f.reached(Stage::kGrooveSection)) return;
  const core::GrooveSection& g = f.grooves;
  layouts_->grooves.write(unit, g.A1, g.X1, g.A2, g.X2);
}

void write_coated_report(runtime::OutputUnit& unit, const core::DeckProfile& p,
                         const core::CoatedDeckFigures& f) {
  CoatedReport().write(unit, p, f);
}

}  // namespace coated_deck
