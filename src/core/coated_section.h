// The section computation of the coated deck: the profile as an equivalent
// section whose thickness, bend radius and height are corrected by the
// grade allowance Teq, for the full section and the 50t section.
//
// Every quantity is a float named with the label the report prints.  The
// figures that the report finds only after these (the 50t area and
// centroid, the angles in degrees, the widths and grooves) are evaluated by
// evaluate_coated_deck in report order, so that a fault among them leaves
// exactly the figures before it.
#ifndef DECKPROP_CORE_COATED_SECTION_H_
#define DECKPROP_CORE_COATED_SECTION_H_

#include "core/deck_figures.h"
#include "core/deck_profile.h"

namespace core {

// Everything the report prints or its late figures read.  Lengths in mm,
// areas in cm2 (A0) or mm2 (AH, AE), heights in cm (CY0) or mm (YG, YGE),
// second moments in cm4 (IX...) or mm4 (IP, IPE), moduli in cm3, angles in
// radians unless named ...DEG.
struct CoatedSectionResults {
  // Equivalent section and nominal bends.
  float Teq, T1, R1, H1;
  float R, RO;  // nominal inner and outer bend radius

  // Web geometry.
  float C;  // horizontal run of one web
  float ALPHA, BETA, TH2, TH;
  float TANTH, SINTH, COSTH, SINTH2, COSTH2;
  float TH2DEG;

  // Lengths of the nominal profile.
  float FT, FB;  // half top flange, half bottom flange
  float TM, ARC, TO, LW;

  // Full section.
  float SF, LH, AL1P, AH, A0, E, YG, CY0;
  float HH, HO3, HI3, LWV2, TCV2, IFL, IW, YC, IC;
  float IP, IX, ZX, IXM, ZXM, IXS, ZXS;

  // 50t section.
  float BE, LE, KO, FTF, FBF, FTE, FBE, DW;
  float IWE, IFE, SFE, LHE, AL, AHE, AE, EE;
  float IPE, IXE, YGE, ZXE, IXME, IXSE, ZXME, ZXSE;
};

// Computes every quantity of the record from the profile and the grade
// allowance.  A fault (division by zero, overflow, arcsine or square root
// out of its domain) throws a FaultError.
CoatedSectionResults compute_coated_section(const DeckProfile& p, float Teq);

using CoatedDeckFigures = DeckFigures<CoatedSectionResults>;

// Every figure of the report of p with the grade allowance Teq, in report
// order, up to the first fault.  Safe to call from any number of threads at
// once.
CoatedDeckFigures evaluate_coated_deck(const DeckProfile& p, float Teq);
// The same with every operation tagged (core::Ext) and no flag read: the
// path evaluate_coated_deck takes only after an untagged run raised a flag.
CoatedDeckFigures evaluate_coated_deck_tagged(const DeckProfile& p, float Teq);

}  // namespace core

#endif  // DECKPROP_CORE_COATED_SECTION_H_
