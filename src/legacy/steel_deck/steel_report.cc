#include "legacy/steel_deck/steel_report.h"

#include <string_view>

#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/text_checks.h"
#include "text/labels_report.h"

namespace steel_deck {
namespace {

using runtime::Aw;
using runtime::Element;
using runtime::Fw;
using runtime::kSlash;
using runtime::lit;
using runtime::nX;

// Texts in code page 932; the asserted sizes are their byte counts.
constexpr std::string_view kTitle = DECKPROP_STEEL_REPORT_TITLE;
TEXT_BYTES_ASSERT(kTitle.size() == 46);
// Follows the version on the heading's second line.
constexpr std::string_view kReportNotice = " (deckprop " DECKPROP_VERSION ")";
constexpr std::string_view kDeckName = DECKPROP_HEADING_NAME;
TEXT_BYTES_ASSERT(kDeckName.size() == 6);
constexpr std::string_view kDimensions = DECKPROP_HEADING_DIMENSIONS;
TEXT_BYTES_ASSERT(kDimensions.size() == 6);
constexpr std::string_view kPerPitch = DECKPROP_HEADING_PER_PITCH;
TEXT_BYTES_ASSERT(kPerPitch.size() == 26);
constexpr std::string_view kFullSection = DECKPROP_HEADING_FULL_SECTION;
TEXT_BYTES_ASSERT(kFullSection.size() == 18);
constexpr std::string_view kSection50t = DECKPROP_HEADING_50T;
TEXT_BYTES_ASSERT(kSection50t.size() == 18);
constexpr std::string_view kPerSheet = DECKPROP_HEADING_PER_SHEET;
TEXT_BYTES_ASSERT(kPerSheet.size() == 22);
constexpr std::string_view kPerMetre = DECKPROP_HEADING_PER_METRE;
TEXT_BYTES_ASSERT(kPerMetre.size() == 22);
constexpr std::string_view kTechnicalData = DECKPROP_HEADING_TECHNICAL_DATA;
TEXT_BYTES_ASSERT(kTechnicalData.size() == 20);
constexpr std::string_view kAreaPerW = DECKPROP_LABEL_AREA_PER_W;
constexpr std::string_view kWidthPerW = DECKPROP_LABEL_WIDTH_PER_W;
constexpr std::string_view kAreaPerSheet = DECKPROP_LABEL_AREA_PER_SHEET;
constexpr std::string_view kWidthPerSheet = DECKPROP_LABEL_WIDTH_PER_SHEET;
TEXT_BYTES_ASSERT(kAreaPerW.size() == 20 && kWidthPerW.size() == 20 &&
                  kAreaPerSheet.size() == 20 && kWidthPerSheet.size() == 20);
constexpr std::string_view kGroove = DECKPROP_HEADING_GROOVES;
TEXT_BYTES_ASSERT(kGroove.size() == 14);

// clang-format off

// Opens each page.
constexpr Element kHeading[] = {
    lit("1"), nX(6), lit(kTitle), kSlash,
    lit(" "), nX(6), lit("   Ver 4.20"), lit(kReportNotice)};

// The deck name: A20.
constexpr Element kNameRecord[] = {
    lit("0"), nX(6), lit(kDeckName), nX(2), Aw(20)};

// The dimensions: t, W, H, B0, then B1, B2, F0, D.
constexpr Element kDimensionRecords[] = {
    lit("0"), nX(6), lit(kDimensions), kSlash,
    lit("0"), nX(8), lit("T: "), Fw(6, 2), nX(2), lit("W: "), Fw(7, 2), nX(2),
        lit("H:"), Fw(6, 2), nX(2), lit("B0:"), Fw(7, 2), nX(2), lit("(mm)"),
        kSlash,
    lit(" "), nX(8), lit("B1:"), Fw(6, 2), nX(2), lit("B2:"), Fw(7, 2), nX(2),
        lit("F:"), Fw(6, 2), nX(2), lit("D:"), nX(2), Fw(6, 2), nX(2),
        lit("(mm)")};

constexpr Element kPerPitchRecord[] = {lit("0"), nX(6), lit(kPerPitch)};
constexpr Element kPerSheetRecord[] = {lit("0"), nX(6), lit(kPerSheet)};
constexpr Element kPerMetreRecord[] = {lit("0"), nX(6), lit(kPerMetre)};

// Above each pair of columns: full section left, 50t section right.
constexpr Element kColumnHeading[] = {
    lit("0"), nX(8), lit(kFullSection), nX(4), lit(kSection50t)};

// Per pitch: AL1P, AL, then A0, A0E.
constexpr Element kLengthAreaRecords[] = {
    lit("0"), nX(8), lit("AL1P:"), nX(3), Fw(9, 4), nX(5), lit("AL:"),
        Fw(9, 4), nX(2), lit("(mm)"), kSlash,
    lit(" "), nX(8), lit("A0:  "), nX(4), Fw(8, 4), nX(5), lit("A0:"),
        Fw(9, 4), nX(2), lit("(cm2)")};

// Per pitch: CY0, CY0E.
constexpr Element kCentroidRecord[] = {
    lit(" "), nX(8), lit("CY0: "), nX(4), Fw(8, 4), nX(5), lit("CY0:"),
        Fw(8, 4), nX(2), lit("(cm)")};

// Per pitch: IX, IXE, then ZX, ZXE.
constexpr Element kPitchMomentRecords[] = {
    lit(" "), nX(8), lit("IX:  "), nX(4), Fw(8, 4), nX(5), lit("IX: "),
        Fw(8, 4), nX(2), lit("(cm4)"), kSlash,
    lit(" "), nX(8), lit("ZX:  "), nX(4), Fw(8, 4), nX(5), lit("ZX: "),
        Fw(8, 4), nX(2), lit("(cm3)")};

// Per sheet or per metre: the second moments, then the moduli.
constexpr Element kScaledMomentRecords[] = {
    lit("0"), nX(8), lit("IX:  "), nX(4), Fw(8, 4), nX(5), lit("IX:"),
        Fw(8, 4), nX(2), lit("(cm4)"), kSlash,
    lit(" "), nX(8), lit("ZX:  "), nX(4), Fw(8, 4), nX(5), lit("ZX:"),
        Fw(8, 4), nX(2), lit("(cm3)")};

constexpr Element kTechnicalDataRecord[] = {
    lit("0"), nX(18), lit(kTechnicalData)};

// The angles in degrees.
constexpr Element kAngleRecords[] = {
    lit("0"), nX(6), lit("ALPHA :"),  nX(14), Fw(8, 5), nX(3), lit("(DEG)"), kSlash,
    lit(" "), nX(6), lit("BETA  :"),  nX(14), Fw(8, 5), nX(3), lit("(DEG)"), kSlash,
    lit(" "), nX(6), lit("2-THETA:"), nX(13), Fw(8, 5), nX(3), lit("(DEG)"), kSlash,
    lit(" "), nX(6), lit("THETA :"),  nX(14), Fw(8, 5), nX(3), lit("(DEG)")};

// tan(TH), sin(TH2), cos(TH2), sin(TH), cos(TH).
constexpr Element kTrigRecords[] = {
    lit("0"), nX(6), lit("TAN-THETA:  "), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("SIN(2THETA):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("COS(2THETA):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("SIN(THETA ):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)"), kSlash,
    lit(" "), nX(6), lit("COS(THETA ):"), nX(9), Fw(8, 5), nX(3), lit("(SYOUSU)")};

// Per working width: AW, LWD.
constexpr Element kWorkingWidthRecords[] = {
    lit("0"), nX(6), lit(kAreaPerW),  nX(2), Fw(7, 3), nX(3), lit("(cm2)"), kSlash,
    lit(" "), nX(6), lit(kWidthPerW), nX(1), Fw(8, 3), nX(3), lit("(mm)")};

// Per sheet: the area, then the developed width.
constexpr Element kSheetRecords[] = {
    lit("0"), nX(6), lit(kAreaPerSheet),  nX(2), Fw(7, 3), nX(3), lit("(cm2)"), kSlash,
    lit(" "), nX(6), lit(kWidthPerSheet), nX(1), Fw(8, 3), nX(3), lit("(mm)")};

// A1, X1, then A2, X2, and three empty records that end the report.
constexpr Element kGrooveRecords[] = {
    lit("0"), nX(6), lit(kGroove), kSlash,
    lit("0"), nX(8), lit("A1:"), Fw(8, 4), nX(2), lit("(cm2)"), nX(4),
        lit("X1:"), Fw(8, 4), nX(2), lit("(cm)"), kSlash,
    lit(" "), nX(8), lit("A2:"), Fw(8, 4), nX(2), lit("(cm2)"), nX(4),
        lit("X2:"), Fw(8, 4), nX(2), lit("(cm)"), kSlash,
    kSlash, kSlash};

// clang-format on

// Page 1: the name and dimensions, then the section properties per pitch,
// per sheet and per metre.
constexpr auto kFirstPage = runtime::join(
    kHeading, kNameRecord, kDimensionRecords, kPerPitchRecord, kColumnHeading,
    kLengthAreaRecords, kCentroidRecord, kPitchMomentRecords, kPerSheetRecord,
    kColumnHeading, kScaledMomentRecords, kPerMetreRecord, kColumnHeading,
    kScaledMomentRecords);

// Page 2 up to the results that may fail: the dimensions, the angles and
// their functions.
constexpr auto kSecondPageHead =
    runtime::join(kHeading, kTechnicalDataRecord, kDimensionRecords,
                  kAngleRecords, kTrigRecords);

}  // namespace

struct SteelReport::Layouts {
  runtime::KeptLayout<kFirstPage> first_page;
  runtime::KeptLayout<kSecondPageHead> second_page_head;
  runtime::KeptLayout<kWorkingWidthRecords> working_width;
  runtime::KeptLayout<kSheetRecords> keys_sheet_width;
  runtime::KeptLayout<kSheetRecords> sheet_width;
  runtime::KeptLayout<kGrooveRecords> grooves;
};

SteelReport::SteelReport() : layouts_(std::make_unique<Layouts>()) {}
SteelReport::~SteelReport() = default;

void SteelReport::write(runtime::OutputUnit& unit, const core::DeckProfile& p,
                        const core::SteelDeckFigures& f) {
  using core::Stage;
  if (!f.reached(Stage::kSection)) return;
  const core::SteelSectionResults& s = f.section;
  const core::AnglesInDegrees& deg = f.degrees;

  // clang-format off
  layouts_->first_page.write(unit, core::as_text(p.name),
                p.t, p.W, p.H, p.B0, p.B1, p.B2, p.F0, p.D,
                s.AL1P, s.AL, s.A0, f.A0E,
                s.CY0, f.CY0E,
                s.IX, s.IXE, s.ZX, s.ZXE,
                s.IXS, s.IXSE, s.ZXS, s.ZXSE,
                s.IXM, s.IXME, s.ZXM, s.ZXME);
  layouts_->second_page_head.write(unit, p.t, p.W, p.H, p.B0, p.B1, p.B2, p.F0, p.D,
                deg.ALPHA, deg.BETA, deg.TH2, deg.TH,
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

void write_steel_report(runtime::OutputUnit& unit, const core::DeckProfile& p,
                        const core::SteelDeckFigures& f) {
  SteelReport().write(unit, p, f);
}

}  // namespace steel_deck
