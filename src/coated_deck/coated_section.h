// The section computation of the coated deck: the profile as an equivalent
// section whose thickness, bend radius and height are corrected by the
// grade allowance Teq, for the full section and the 50t section.
//
// Every quantity is a float named with the label the report prints.  The
// figures that the report evaluates only just before the records that print
// them come from the small functions at the end, so that a fault in one of
// them ends the program after exactly the records before it.
#ifndef DECKPROP_COATED_DECK_COATED_SECTION_H_
#define DECKPROP_COATED_DECK_COATED_SECTION_H_

#include "section/deck_profile.h"

namespace coated_deck {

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
  float tan_TH, sin_TH, cos_TH, sin_TH2, cos_TH2;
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
// out of its domain) goes to the installed handler.
CoatedSectionResults compute_coated_section(const section::DeckProfile& p,
                                            float Teq);

// The figures the report evaluates as it goes, in the order it needs them.
// Each reads a record that compute_coated_section has filled for the same
// profile.

// Area of one pitch of the 50t section (cm2).
float compute_A0E(const CoatedSectionResults& s);
// Centroid height of the 50t section (cm).
float compute_CY0E(const CoatedSectionResults& s);

// ALPHA, BETA, TH2 (2-THETA) and TH (THETA) in degrees.
struct AnglesInDegrees {
  float ALPHA, BETA, TH2, TH;
};
AnglesInDegrees angles_in_degrees(const CoatedSectionResults& s);

// The developed width and the area per working width: three pitches for
// "DECK", seven for any other kind.
struct WidthPerW {
  float NW;   // web count of a sheet: 5 or 14
  float LWD;  // mm
  float AW;   // cm2
};
WidthPerW width_per_w(const section::DeckProfile& p,
                      const CoatedSectionResults& s);

// The first per-sheet width and area of a "KEYS" sheet.
struct KeysSheet {
  float LHK, LSK;  // mm
  float ASK;       // cm2
};
KeysSheet keys_sheet(const section::DeckProfile& p,
                     const CoatedSectionResults& s, const WidthPerW& w);

// The per-sheet width and area.
struct Sheet {
  float CB, LS;  // mm
  float AS;      // cm2
};
Sheet sheet(const section::DeckProfile& p, const CoatedSectionResults& s,
            const WidthPerW& w);

// The groove and the part under the rib: areas (cm2) and areas over the
// pitch (cm).
struct Grooves {
  float A1, A2, X1, X2;
};
Grooves grooves(const section::DeckProfile& p);

}  // namespace coated_deck

#endif  // DECKPROP_COATED_DECK_COATED_SECTION_H_
