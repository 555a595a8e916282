#include "legacy/coated_deck/coated_report.h"

#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/text_checks.h"
#include "text/labels_report.h"

namespace coated_deck {
namespace {

using runtime::Aw;
using runtime::Element;
using runtime::Fw;
using runtime::kSlash;
using runtime::lit;
using runtime::nX;
using runtime::write_layout;

constexpr std::string_view kTitle = DECKPROP_COATED_REPORT_TITLE;
TEXT_BYTES_ASSERT(kTitle.size() == 48);
constexpr std::string_view kVersion = "　　　Ver 4.20";
TEXT_BYTES_ASSERT(kVersion.size() == 14);

// The labels of the equivalent section, 18 bytes each with their blanks.
constexpr std::string_view kTeqLabel = DECKPROP_LABEL_TEQ "      ";
constexpr std::string_view kT1Label = DECKPROP_LABEL_T1 "      ";
constexpr std::string_view kR1Label = DECKPROP_LABEL_R1 "      ";
constexpr std::string_view kH1Label = DECKPROP_LABEL_H1 "      ";
TEXT_BYTES_ASSERT(kTeqLabel.size() == 18 && kT1Label.size() == 18 &&
                  kR1Label.size() == 18 && kH1Label.size() == 18);

// The headings and the worded labels, as long as the steel deck's report
// has them but for the per-pitch heading's ASCII colon.
constexpr std::string_view kNameHeading = DECKPROP_HEADING_NAME;
constexpr std::string_view kDimensionsHeading = DECKPROP_HEADING_DIMENSIONS;
TEXT_BYTES_ASSERT(kNameHeading.size() == 6 && kDimensionsHeading.size() == 6);
constexpr std::string_view kPerPitchHeading = DECKPROP_COATED_HEADING_PER_PITCH;
TEXT_BYTES_ASSERT(kPerPitchHeading.size() == 25);
constexpr std::string_view kPerSheetHeading = DECKPROP_HEADING_PER_SHEET;
constexpr std::string_view kPerMetreHeading = DECKPROP_HEADING_PER_METRE;
TEXT_BYTES_ASSERT(kPerSheetHeading.size() == 22 &&
                  kPerMetreHeading.size() == 22);
constexpr std::string_view kFullHead = DECKPROP_HEADING_FULL_SECTION;
constexpr std::string_view kHead50t = DECKPROP_COATED_HEADING_50T;
TEXT_BYTES_ASSERT(kFullHead.size() == 18 && kHead50t.size() == 18);
constexpr std::string_view kTechnicalHeading = DECKPROP_HEADING_TECHNICAL_DATA;
TEXT_BYTES_ASSERT(kTechnicalHeading.size() == 20);
constexpr std::string_view kAreaPerW = DECKPROP_LABEL_AREA_PER_W;
constexpr std::string_view kWidthPerW = DECKPROP_LABEL_WIDTH_PER_W;
constexpr std::string_view kAreaPerSheet = DECKPROP_LABEL_AREA_PER_SHEET;
constexpr std::string_view kWidthPerSheet = DECKPROP_LABEL_WIDTH_PER_SHEET;
TEXT_BYTES_ASSERT(kAreaPerW.size() == 20 && kWidthPerW.size() == 20 &&
                  kAreaPerSheet.size() == 20 && kWidthPerSheet.size() == 20);
constexpr std::string_view kGrooveHeading = DECKPROP_HEADING_GROOVES;
TEXT_BYTES_ASSERT(kGrooveHeading.size() == 14);

// clang-format off

// Written at the start and again before the technical data; neither time
// does it start a page.
constexpr Element kHeading[] = {
    lit("0"), nX(6), lit(kTitle), kSlash,
    lit(" "), nX(6), lit(kVersion), lit(kHeadingNotice),
};

// Deck name: A20.
constexpr Element kDeckName[] = {
    lit("0"), nX(6), lit(kNameHeading), nX(2), Aw(20),
};

// t, W, H, B0, then B1, B2, F0, D.
constexpr Element kDimensions[] = {
    lit("0"), nX(6), lit(kDimensionsHeading), kSlash,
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
    lit("0"), nX(6), lit(kPerPitchHeading),
};
constexpr Element kPerSheetTitle[] = {
    lit("0"), nX(6), lit(kPerSheetHeading),
};
constexpr Element kPerMetreTitle[] = {
    lit("0"), nX(6), lit(kPerMetreHeading),
};

// Full section on the left, 50t section on the right.
constexpr Element kColumnHeads[] = {
    lit("0"), nX(8), lit(kFullHead), nX(4), lit(kHead50t),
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
    lit("0"), nX(18), lit(kTechnicalHeading),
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
    lit("0"), nX(6), lit(kAreaPerW), nX(2), Fw(7, 3), nX(3), lit("(cm2)"), kSlash,
    lit(" "), nX(6), lit(kWidthPerW), nX(1), Fw(8, 3), nX(3), lit("(mm)"),
};

// ASK, LSK or AS, LS.
constexpr Element kPerSheet[] = {
    lit("0"), nX(6), lit(kAreaPerSheet), nX(2), Fw(7, 3), nX(3), lit("(cm2)"), kSlash,
    lit(" "), nX(6), lit(kWidthPerSheet), nX(1), Fw(8, 3), nX(3), lit("(mm)"),
};

// A1, X1, then A2, X2; three empty records and the page eject end the
// report.
constexpr Element kGroovesAndEnd[] = {
    lit("0"), nX(6), lit(kGrooveHeading), kSlash,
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
