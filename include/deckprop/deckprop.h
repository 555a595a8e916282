// deckprop: the section properties of trapezoidal steel deck plates, as a
// library.  This header is all a program outside the deckprop sources needs:
// link it with the deckprop_core library.
//
//   deckprop::Profile p;                       // the worked steel deck
//   p.t = 1.2f; p.W = 600; p.H = 75; p.B0 = 200; p.B1 = 118; p.B2 = 58;
//   p.F0 = 20; p.D = 25;
//   const deckprop::Result r = deckprop::evaluate(p);
//   if (r.fault == deckprop::Fault::kNone) use(r.value("IX"));  // 30.8241 cm4
//
// Every figure the interactive program's report prints is the float it
// prints, bit for bit; the top fibre's section moduli ("ZX_top" ...), which
// it does not print, come as `deckprop calc` gives them.  evaluate() may be
// called from any number of threads at once.
#ifndef DECKPROP_DECKPROP_H_
#define DECKPROP_DECKPROP_H_

#include <optional>
#include <string_view>
#include <vector>

// The version of this header and of the library it comes with.
#define DECKPROP_VERSION_MAJOR 1
#define DECKPROP_VERSION_MINOR 0
#define DECKPROP_VERSION_PATCH 0
#define DECKPROP_VERSION_STRING "1.0.0"

namespace deckprop {

// The version of the library linked, "1.0.0" (DECKPROP_VERSION_STRING of the
// header it was built with).
std::string_view version();

enum class Family { kSteel, kCoated };

// Why an evaluation stopped early: a floating-point fault of a formula (a
// division by zero, an invalid operation, an overflow) or a square root or
// arcsine outside its domain.
enum class Fault {
  kNone,
  kInvalid,
  kDivideByZero,
  kOverflow,
  kSqrtDomain,
  kAsinDomain
};

// A deck's profile in mm.
struct Profile {
  Family family = Family::kSteel;
  bool keys = false;  // kind KEYS; else DECK (only the width figures differ)
  float t = 0;        // plate thickness, also the inner bend radius
  float W = 0;        // working width of a sheet
  float H = 0;        // overall height
  float B0 = 0;       // pitch
  float B1 = 0;       // groove width at the top
  float B2 = 0;       // groove width at the bottom
  float F0 = 0;       // end width
  float D = 0;        // end width
  float Teq = 0;      // coated deck: its grade's allowance (grade_allowance)
};

// What a figure is, as the figure table describes it.
struct FigureInfo {
  // Its name as in the report's code ("IX", "IXE" for the 50t section, "IXS"
  // per sheet, "IXM" per metre, "ZX_top" for the top fibre, ...).
  std::string_view name;
  // The JSON key and CSV column of `deckprop calc`: "IX_cm4", "ZX_top_cm3".
  std::string_view key;
  std::string_view label;  // as the report prints it: "IX", "2-THETA"
  // "mm", "cm2", "cm", "cm4", "cm3", "DEG", "" (a ratio).
  std::string_view unit;
  // The report's group, as calc's JSON names it: "dimensions",
  // "equivalent_section" (coated deck), "per_pitch", "per_sheet",
  // "per_metre", "angles", "trigonometry", "per_working_width",
  // "per_sheet_keys", "per_sheet_width", "grooves".
  std::string_view group;
  // "full_section", "effective_50t" (the section properties), or "".
  std::string_view column;
  bool keys_only = false;  // evaluated for a KEYS sheet only
  // A section modulus to the top face, which the report does not print.
  bool top_fibre = false;
};

// Every figure of a family's report in report order, with the top fibre's
// moduli after the report's bottom-fibre ones.
std::vector<FigureInfo> figure_table(Family family);

// One figure of a deck: what it is and its value.
struct Figure : FigureInfo {
  float value = 0;
};

// The figures of one deck in report order; when `fault` is not kNone, the
// figures up to the step that faulted.
struct Result {
  Fault fault = Fault::kNone;
  std::vector<Figure> figures;
  // The value of the figure of that name, if it was evaluated.
  std::optional<float> value(std::string_view name) const;
};

// Evaluates every figure of the profile's report.
Result evaluate(const Profile& profile);

// The allowance (mm) of a material grade of the coated deck ("ZPK80" ->
// 0.044), or nothing for a grade that is not in the table.
std::optional<float> grade_allowance(std::string_view grade);

// A material grade of the coated deck and its thickness allowance (mm,
// taken half from each face).
struct Grade {
  std::string_view code;  // "ZPK80"
  float Teq = 0;          // 0.044
};

// The grade table in its order, ZPK00 to ZPK200.
std::vector<Grade> grades();

}  // namespace deckprop

#endif  // DECKPROP_DECKPROP_H_
