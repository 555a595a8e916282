// Section properties of a steel deck plate: the full section and the
// section with an effective flange width of 50t, per pitch, per sheet and
// per metre, and the technical data of the report's second page.
//
// compute_steel_section evaluates everything the report needs before its
// first record; evaluate_steel_deck goes on with the few figures that the
// report finds as it goes (the 50t area and centroid, the angles in degrees,
// the width figures and the groove section), in report order, so that a
// fault among them leaves the figures before it.
//
// Every quantity is a float, rounded when it is stored; each formula is
// evaluated in extended precision (core::Ext).  Lengths in mm unless the
// comment says otherwise.
#ifndef DECKPROP_CORE_STEEL_SECTION_H_
#define DECKPROP_CORE_STEEL_SECTION_H_

#include "core/deck_figures.h"
#include "core/deck_profile.h"

namespace core {

// Every stored quantity of one computation, named with the report's labels.
// The section is built from half a pitch: half the upper flange, one web
// and half the lower flange, with moments about the mid-height axis.
struct SteelSectionResults {
  // Web and corners.
  float R;       // inner bend radius of every corner (= t)
  float RO;      // outer bend radius
  float YC;      // height of the upper corner's centre above mid-height
  float C;       // horizontal run of one web
  float ALPHA;   // angle from the vertical of the line of rise H, run C (rad)
  float BETA;    // angle between that line and the web (rad)
  float TH2;     // bend angle of every corner, the web's slope (rad)
  float TH;      // TH2 / 2 (rad)
  float TANTH;   // tan(TH)
  float SINTH;   // sin(TH)
  float COSTH;   // cos(TH)
  float SINTH2;  // sin(TH2)
  float COSTH2;  // cos(TH2)
  float TH2DEG;  // TH2 in degrees
  float FT;      // width of the upper half flange
  float FB;      // width of the lower half flange
  float TM;      // mid-thickness tangent lengths of both corners of a web
  float ARC;     // mid-thickness arc lengths of both corners of a web
  float TO;      // outer tangent lengths of both corners of a web
  float LW;      // straight length of the web at mid-thickness

  // Full section, half a pitch unless the comment says otherwise.
  float SF;    // first moment of the flat flange parts (mm3)
  float LH;    // developed length
  float AH;    // area (mm2)
  float A0;    // area of one pitch (cm2)
  float AL1P;  // developed length of one pitch
  float E;     // centroid offset above mid-height
  float YG;    // centroid height above the lower face
  float CY0;   // the same in cm
  float HH;    // H / 2
  float HO3;   // HH cubed
  float HI3;   // (HH - t) cubed
  float LWV2;  // square of the web's vertical projection
  float TCV2;  // square of the vertical projection of the web's thickness
  float IFL;   // second moment of the flat flange parts (mm4)
  float IW;    // second moment of the straight web about its centre (mm4)
  float IC;    // second moment of one corner (mm4)
  float IM;    // second moment about the centroid (mm4)
  float IP;    // second moment of one pitch (mm4)
  float IX;    // the same in cm4
  float ZX;    // section modulus of one pitch (cm3)
  float IPM;   // second moment per metre of width (mm4)
  float IPS;   // second moment per sheet (mm4)
  float IXM;   // per metre (cm4)
  float ZXM;   // per metre (cm3)
  float IXS;   // per sheet (cm4)
  float ZXS;   // per sheet (cm3)

  // Section with an effective flange width of 50t: each flat half flange
  // counts at most 25t, the straight web at most 71t.
  float BE;    // 25t
  float LE;    // 71t
  float FTF;   // flat part of the upper half flange
  float FBF;   // flat part of the lower half flange
  float FTE;   // upper half flange counted
  float FBE;   // lower half flange counted
  float DW;    // web length not counted, taken from the middle of the web
  float IWE;   // second moment of the counted web (mm4)
  float IFE;   // second moment of the counted flanges (mm4)
  float SFE;   // first moment of the counted flanges (mm3)
  float LHE;   // developed length counted
  float AL;    // developed length of one pitch counted
  float AHE;   // area (mm2)
  float AE;    // area of one pitch (mm2)
  float EE;    // centroid offset above mid-height
  float IME;   // second moment about the centroid (mm4)
  float IPE;   // second moment of one pitch (mm4)
  float IXE;   // the same in cm4
  float YGE;   // centroid height above the lower face
  float ZXE;   // section modulus of one pitch (cm3)
  float IXME;  // per metre (cm4)
  float IXSE;  // per sheet (cm4)
  float ZXME;  // per metre (cm3)
  float ZXSE;  // per sheet (cm3)
};

// Evaluates every quantity above from t, W, H, B0, B1 and B2 of the profile.
// A division by zero, an invalid operation, an overflow or an arcsine
// outside its domain throws a FaultError.
SteelSectionResults compute_steel_section(const DeckProfile& p);

using SteelDeckFigures = DeckFigures<SteelSectionResults>;

// Every figure of the report of p, in report order, up to the first fault.
// Safe to call from any number of threads at once.  The square root of
// H*H - 2*H*t + C*C in the sheet width, the last web's length, is a domain
// error when 2*H*t exceeds H*H + C*C.
SteelDeckFigures evaluate_steel_deck(const DeckProfile& p);
// The same with every operation tagged (core::Ext) and no flag read: the
// path evaluate_steel_deck takes only after an untagged run raised a flag.
SteelDeckFigures evaluate_steel_deck_tagged(const DeckProfile& p);

}  // namespace core

#endif  // DECKPROP_CORE_STEEL_SECTION_H_
