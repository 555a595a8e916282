// Section properties of a steel deck plate: the full section and the
// section with an effective flange width of 50t, per pitch, per sheet and
// per metre, and the technical data of the report's second page.
//
// compute_steel_section evaluates everything the report needs before its
// first record.  The few figures that the report evaluates while it writes
// (the 50t area and centroid, the angles in degrees, the width figures and
// the groove section) are the small functions at the end, each called just
// before the record that prints it, so that a fault in one of them ends the
// program after the records before it.
//
// Every quantity is a float, rounded when it is stored; each formula is
// evaluated in extended precision (section::Ext).  Lengths in mm unless the
// comment says otherwise.
#ifndef DECKPROP_STEEL_DECK_STEEL_SECTION_H_
#define DECKPROP_STEEL_DECK_STEEL_SECTION_H_

#include "section/deck_profile.h"

namespace steel_deck {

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
// outside its domain goes to the installed fault handler.
SteelSectionResults compute_steel_section(const section::DeckProfile& p);

// The 50t area of one pitch, A0E (cm2).
float effective_area(const SteelSectionResults& s);

// The 50t centroid height, CY0E (cm).
float effective_centroid(const SteelSectionResults& s);

// ALPHA, BETA, TH2 and TH in degrees, converted in this order.
struct AnglesInDegrees {
  float ALPHA;
  float BETA;
  float TH2;  // printed as 2-THETA
  float TH;
};
AnglesInDegrees angles_in_degrees(const SteelSectionResults& s);

// Per working width: three pitches of developed length for DECK, seven for
// KEYS, whatever W and B0 are.  NW is the pitch count that the per-sheet
// figures go on with.
struct WorkingWidth {
  float NW;   // 5 (DECK) or 14 (KEYS)
  float LWD;  // developed width
  float AW;   // cross-section area (cm2)
};
WorkingWidth working_width(const section::DeckProfile& p,
                           const SteelSectionResults& s);

// The first per-sheet figures of a KEYS deck: NW pitches of the developed
// length LHK and the end width D at both ends.
struct KeysSheetWidth {
  float LHK;  // developed length of one pitch with the web measured whole
  float LSK;  // developed width
  float ASK;  // cross-section area (cm2)
};
KeysSheetWidth keys_sheet_width(const section::DeckProfile& p,
                                const SteelSectionResults& s,
                                const WorkingWidth& w);

// The per-sheet figures of both kinds.  The square root of H*H - 2*H*t +
// C*C, the last web's length, is a domain error when 2*H*t exceeds
// H*H + C*C.
struct SheetWidth {
  float CB;  // bend deduction of the two corners of one web
  float LS;  // developed width
  float AS;  // cross-section area (cm2)
};
SheetWidth sheet_width(const section::DeckProfile& p,
                       const SteelSectionResults& s, const WorkingWidth& w);

// The groove and the part under the rib, as trapezoids between the plate's
// mid-planes, and each area over the pitch.
struct GrooveSection {
  float A1;  // groove area (cm2)
  float A2;  // area under the rib (cm2)
  float X1;  // A1 over the pitch (cm)
  float X2;  // A2 over the pitch (cm)
};
GrooveSection groove_section(const section::DeckProfile& p);

}  // namespace steel_deck

#endif  // DECKPROP_STEEL_DECK_STEEL_SECTION_H_
