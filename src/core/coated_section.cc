/*
 * Works out the section figures of a profile once the grade allowance Teq is taken off its steel.
 * coated_section_in fills one record from top to bottom, each formula reading floats stored above
 * it, so its order matters. The smaller functions read that record, and both sheet widths also
 * need NW, so working_width must run before them. Every formula is a template on the arithmetic,
 * which lets the tagged and untagged runs share the same expressions.
 */
#include "core/coated_section.h"

#include "core/corner_section.h"
#include "core/extended.h"
#include "core/report_order.h"

namespace core {
namespace {

// 180/pi, an unrounded factor inside each formula that uses it.
template <class X>
X degrees_per_radian() {
  return X(180) / kPi;
}

// The section on the arithmetic X: Ext, or UntaggedExt.
template <class X>
CoatedSectionResults coated_section_in(const DeckProfile& p, float Teq) {
  CoatedSectionResults s{};
  const float t = p.t;
  const float H = p.H;

  // Equivalent section, nominal bends.
  s.Teq = Teq;
  // Teq thins the steel but leaves its mid-line in place: R1 + T1/2 equals R + t/2. With t = 1.2
  // and Teq = 0.04, R1 is 1.22 and T1 is 1.16, so the mid-line radius stays 1.8.
  s.R1 = store(X(Teq) * 0.5f + t);
  s.T1 = store(X(t) - Teq);
  s.R = t;
  s.RO = store(X(s.R) + t);

  // Web geometry.
  s.C = store((X(p.B1) - p.B2) / 2);
  s.ALPHA = stored_atan(X(s.C) / H);
  // A plate thicker than the web's diagonal puts the arcsine out of its domain.
  s.BETA = stored_asin(X(t) / checked_sqrt(X(H) * H + X(s.C) * s.C));
  s.TH2 = store(X(kPi) / 2 - (X(s.ALPHA) + s.BETA));
  s.TH = store(X(s.TH2) / 2);
  s.TANTH = stored_tan(s.TH);
  s.SINTH = stored_sin(s.TH);
  s.COSTH = stored_cos(s.TH);
  s.SINTH2 = stored_sin(s.TH2);
  s.COSTH2 = stored_cos(s.TH2);
  s.TH2DEG = store(degrees_per_radian<X>() * s.TH2);
  s.H1 = store(X(H) - Teq);

  // Lengths of the nominal profile: t, R and H, not the equivalent ones.
  s.FT = store((X(p.B0) - p.B1) / 2);
  s.FB = store(X(p.B2) / 2);
  // TM, ARC and TO each cover both bends of one web: TM and ARC on the mid-line radius R + t/2, TO
  // on the outer radius R + t.
  s.TM = store((X(s.R) * 2 + t) * s.TANTH);
  s.ARC = store((X(s.R) * 2 + t) * s.TH2);
  s.TO = store((X(s.R) + t) * s.TANTH * 2);
  s.LW = store((X(H) - t) / s.SINTH2 - s.TM);

  // Full section, half a pitch about the mid-height axis, then one pitch
  // about its centroid.
  s.SF = store((X(s.H1) - s.T1) * (X(s.FT) - s.FB) * s.T1 / 2);
  s.LH = store(X(s.FT) + s.FB - s.TO + s.LW + s.ARC);
  s.AL1P = store(X(s.LH) * 2);
  s.AH = store(X(s.T1) * s.LH);
  // The factor 0.02 doubles the half pitch and turns mm2 into cm2: AH = 500 gives 10.
  s.A0 = store(X(s.AH) * 0.02f);
  s.E = store(X(s.SF) / s.AH);
  s.YG = store(X(s.H1) / 2 + X(Teq) * 0.5f + s.E);
  s.CY0 = store(X(s.YG) / 10);
  s.HH = store(X(s.H1) / 2);
  s.HO3 = store(X(s.HH) * s.HH * s.HH);
  // The inner face height is held as a float before it is cubed; the
  // section moduli of the worked profiles agree only this way.
  const float inner_face = store(X(s.HH) - s.T1);
  s.HI3 = store(X(inner_face) * inner_face * inner_face);
  const X web_rise = X(s.LW) * s.SINTH2;
  s.LWV2 = store(web_rise * web_rise);
  const X web_width = X(s.T1) * s.COSTH2;
  s.TCV2 = store(web_width * web_width);
  s.IFL = store((X(s.FT) + s.FB - s.TO) * (X(s.HO3) - s.HI3) / 3);
  s.IW = store((X(s.LWV2) + s.TCV2) * s.T1 * s.LW / 12);
  s.YC = store(X(s.H1) / 2 - s.R1 - s.T1);
  // One call serves both bends, which mirror each other about mid-height; hence the factor 2 in
  // IM.
  s.IC = corner_section_in<X>(s.T1, s.R1, 0, s.TH2DEG, s.YC).I;
  const float IM = store(X(s.IC) * 2 + s.IFL + s.IW);
  // Moves the axis from mid-height to the centroid, then doubles the half pitch.
  s.IP = store((X(IM) - X(s.AH) * s.E * s.E) * 2);
  s.IX = store(X(s.IP) * 0.0001f);
  s.ZX = store(X(s.IP) / s.YG * 0.001f);
  s.IXM = store(X(1000) / p.B0 * s.IP * 0.0001f);
  s.ZXM = store(X(s.IXM) / s.CY0);
  s.IXS = store(X(p.W) / p.B0 * s.IP * 0.0001f);
  s.ZXS = store(X(s.IXS) / s.CY0);

  // 50t section: a flat half-flange counts up to 25 T1, the straight web up
  // to 71 T1 (the rest taken out of its middle); the bends count in full.
  s.BE = store(X(s.T1) * 25);
  s.LE = store(X(s.T1) * 71);
  s.KO = store(X(s.RO) * s.TANTH);
  s.FTF = store(X(s.FT) - s.KO);
  s.FBF = store(X(s.FB) - s.KO);
  // With T1 = 1.2, BE is 30: a flat of 40 counts as 30 plus KO, while a flat of 20 keeps the whole
  // FT.
  s.FTE = s.FTF >= s.BE ? store(X(s.BE) + s.KO) : s.FT;
  s.FBE = s.FBF >= s.BE ? store(X(s.KO) + s.BE) : s.FB;
  s.DW = s.LW >= s.LE ? store(X(s.LW) - s.LE) : 0.0f;
  // The strip taken out is centred on mid-height, so its own second moment is subtracted with no
  // shift term.
  s.IWE = store(X(s.IW) - (X(s.DW) * s.DW * s.SINTH2 * s.SINTH2 + s.TCV2) *
                              s.T1 * s.DW / 12);
  s.IFE = store((X(s.FTE) + s.FBE - s.TO) * (X(s.HO3) - s.HI3) / 3);
  s.SFE = store((X(s.H1) - s.T1) * (X(s.FTE) - s.FBE) * s.T1 / 2);
  s.LHE = store(X(s.LW) - s.DW + s.FTE + s.FBE + s.ARC - s.TO);
  s.AL = store(X(s.LHE) * 2);
  s.AHE = store(X(s.T1) * s.LHE);
  s.AE = store(X(s.AHE) * 2);
  s.EE = store(X(s.SFE) / s.AHE);
  const float IME = store(X(s.IC) * 2 + s.IFE + s.IWE);
  s.IPE = store((X(IME) - X(s.AHE) * s.EE * s.EE) * 2);
  s.IXE = store(X(s.IPE) * 0.0001f);
  s.YGE = store(X(s.H1) / 2 + s.EE);
  s.ZXE = store(X(s.IPE) / s.YGE * 0.001f);
  s.IXME = store(X(1000) / p.B0 * s.IXE);
  s.IXSE = store(X(p.W) / p.B0 * s.IXE);
  s.ZXME = store(X(1000) / p.B0 * s.ZXE);
  s.ZXSE = store(X(p.W) / p.B0 * s.ZXE);
  return s;
}

template <class X>
AnglesInDegrees angles_in_degrees(const CoatedSectionResults& s) {
  AnglesInDegrees d{};
  d.ALPHA = store(degrees_per_radian<X>() * s.ALPHA);
  d.BETA = store(degrees_per_radian<X>() * s.BETA);
  d.TH2 = store(degrees_per_radian<X>() * s.TH2);
  d.TH = store(degrees_per_radian<X>() * s.TH);
  return d;
}

template <class X>
WorkingWidth working_width(const DeckProfile& p,
                           const CoatedSectionResults& s) {
  WorkingWidth w{};
  const bool deck = is_deck(p.kind);
  w.NW = deck ? 5.0f : 14.0f;
  // LH is half a pitch, hence the even factors. Any kind other than DECK takes the KEYS values.
  w.LWD = store(X(s.LH) * (deck ? 6 : 14));
  w.AW = store(X(w.LWD) * p.t * 0.01f);
  return w;
}

template <class X>
KeysSheetWidth keys_sheet_width(const DeckProfile& p,
                                const CoatedSectionResults& s,
                                const WorkingWidth& w) {
  const float t = p.t;
  const float H = p.H;
  KeysSheetWidth k{};
  // Adds one web, its two bends and two half flanges; the root is the web's length along its
  // slope, from the diagonal and t.
  k.LHK = store((X(t) * 0.5f + s.R) * s.TH2 * 2 - (X(s.R) + t) * s.TANTH * 4 +
                checked_sqrt(X(H) * H + X(s.C) * s.C - X(t) * t) + s.FT + s.FB);
  k.LSK = store(X(k.LHK) * w.NW + X(p.D) * 2);
  k.ASK = store(X(k.LSK) * t * 0.01f);
  return k;
}

template <class X>
SheetWidth sheet_width(const DeckProfile& p, const CoatedSectionResults& s,
                       const WorkingWidth& w) {
  const float t = p.t;
  const float H = p.H;
  SheetWidth h{};
  h.CB = store((X(s.R) + t) * s.TANTH * 4 - (X(t) * 0.5f + s.R) * s.TH2 * 2);
  // For NW = 5: six flange pairs, 6.5 deductions, five full webs and one of height H - t, whose
  // root is (H - t)^2 + C^2 - t^2 multiplied out.
  h.LS =
      store((X(s.FT) + s.FB) * (X(w.NW) + 1) - X(h.CB) * (X(w.NW) + 1.5f) +
            checked_sqrt(X(H) * H - X(t) * t + X(s.C) * s.C) * w.NW +
            checked_sqrt(X(H) * H - X(H) * t * 2 + X(s.C) * s.C) + p.D + p.F0);
  h.AS = store(X(h.LS) * t * 0.01f);
  return h;
}

template <class X>
GrooveSection groove_section(const DeckProfile& p) {
  const float t = p.t;
  GrooveSection g{};
  // Dividing by 200 halves the sum of the parallel sides and turns mm2 into cm2. B1 = 90, B2 = 60,
  // t = 1 and H = 51 give 148 * 50 / 200 = 37.
  g.A1 = store(((X(p.B1) - X(t) * 2) + p.B2) * (X(p.H) - t) / 200);
  g.A2 = store(((((X(p.B0) - X(t) * 2) - p.B2) + p.B0) - p.B1) * (X(p.H) - t) /
               200);
  g.X1 = store(X(g.A1) * 10 / p.B0);
  g.X2 = store(X(g.A2) * 10 / p.B0);
  return g;
}

// A deck's formulas on the arithmetic X.
template <class X>
constexpr DeckFormulas<CoatedSectionResults> kFormulas = {
    &coated_section_in<X>, &effective_area<X>, &effective_centroid<X>,
    &angles_in_degrees<X>, &working_width<X>,  &keys_sheet_width<X>,
    &sheet_width<X>,       &groove_section<X>};

}  // namespace

CoatedSectionResults compute_coated_section(const DeckProfile& p, float Teq) {
  return coated_section_in<Ext>(p, Teq);
}

// Both formula sets have the same type, so the compiler would not notice them swapped.
CoatedDeckFigures evaluate_coated_deck(const DeckProfile& p, float Teq) {
  return evaluate_in_report_order(p, Teq, kFormulas<UntaggedExt>,
                                  kFormulas<Ext>);
}

CoatedDeckFigures evaluate_coated_deck_tagged(const DeckProfile& p, float Teq) {
  return evaluate_tagged(p, Teq, kFormulas<Ext>);
}

}  // namespace core
