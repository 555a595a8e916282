#include "core/steel_section.h"

#include "core/corner_section.h"
#include "core/extended.h"
#include "core/report_order.h"

namespace core {

namespace {

// 180 / pi, the radian-to-degree factor; never stored, so that it keeps its
// extended precision in every product.
template <class X>
X degrees_per_radian() {
  return X(180) / kPi;
}

// The section on the arithmetic X: Ext, or UntaggedExt.  A steel deck has
// no grade allowance.
template <class X>
SteelSectionResults steel_section_in(const DeckProfile& p, float /*Teq*/) {
  SteelSectionResults s{};

  // The web and its corners.  Every corner is bent round a radius equal to
  // the plate thickness.
  s.R = p.t;
  s.RO = store(X(s.R) + p.t);
  s.YC = store(X(p.H) / 2 - s.RO);
  // ALPHA takes the run before it is rounded; BETA the stored one.
  const X run = (X(p.B1) - p.B2) / 2;
  s.C = store(run);
  s.ALPHA = stored_atan(run / p.H);
  s.BETA = stored_asin(X(p.t) / checked_sqrt(X(p.H) * p.H + X(s.C) * s.C));
  s.TH2 = store(X(kPi) / 2 - (X(s.ALPHA) + s.BETA));
  s.TH = store(X(s.TH2) / 2);
  s.TANTH = stored_tan(s.TH);
  s.SINTH = stored_sin(s.TH);
  s.COSTH = stored_cos(s.TH);
  s.SINTH2 = stored_sin(s.TH2);
  s.COSTH2 = stored_cos(s.TH2);
  s.TH2DEG = store(degrees_per_radian<X>() * s.TH2);

  s.FT = store((X(p.B0) - p.B1) / 2);
  s.FB = store(X(p.B2) / 2);
  s.TM = store((X(2) * s.R + p.t) * s.TANTH);
  s.ARC = store((X(2) * s.R + p.t) * s.TH2);
  s.TO = store((X(s.R) + p.t) * s.TANTH * 2);
  s.LW = store((X(p.H) - p.t) / s.SINTH2 - s.TM);

  // Full section.  The corner set-backs of the two flanges cancel in the
  // first moment, and corners and web add nothing to it: both corners of a
  // web mirror each other about mid-height, where the web's centre lies.
  s.SF = store((X(s.FT) - s.FB) * (X(p.H) - p.t) * p.t / 2);
  s.LH = store(X(s.FT) + s.FB - s.TO + s.LW + s.ARC);
  s.AH = store(X(s.LH) * p.t);
  // Two half pitches, and mm2 to cm2.
  s.A0 = store(X(s.LH) * p.t * 0.02f);
  s.AL1P = store(X(s.LH) * 2);
  s.E = store(X(s.SF) / s.AH);
  s.YG = store(X(s.E) + X(p.H) / 2);
  s.CY0 = store(X(s.YG) / 10);

  s.HH = store(X(p.H) / 2);
  s.HO3 = store(X(s.HH) * s.HH * s.HH);
  const float inner = store(X(s.HH) - p.t);
  s.HI3 = store(X(inner) * inner * inner);
  const float web_rise = store(X(s.SINTH2) * s.LW);
  s.LWV2 = store(X(web_rise) * web_rise);
  const float thickness_rise = store(X(s.COSTH2) * p.t);
  s.TCV2 = store(X(thickness_rise) * thickness_rise);
  s.IFL = store((X(s.FT) + s.FB - s.TO) * (X(s.HO3) - s.HI3) / 3);
  s.IW = store((X(s.LWV2) + s.TCV2) * p.t * s.LW / 12);
  // Both corners of a web have the same second moment about mid-height.
  s.IC = corner_section_in<X>(p.t, s.R, 0, s.TH2DEG, s.YC).I;

  s.IM = store(X(s.IC) * 2 + s.IFL + s.IW);
  s.IM = store(X(s.IM) - X(s.E) * s.E * s.AH);
  s.IP = store(X(s.IM) * 2);
  s.IX = store(X(s.IP) * 0.0001f);
  const float zx_mm3 = store(X(s.IP) / s.YG);
  s.ZX = store(X(zx_mm3) * 0.001f);
  s.IPM = store(X(1000) / p.B0 * s.IP);
  s.IPS = store(X(p.W) / p.B0 * s.IP);
  // Per sheet and per metre the full-section moduli are the scaled second
  // moments over the centroid height.
  s.IXM = store(X(s.IPM) * 0.0001f);
  s.ZXM = store(X(s.IXM) / s.CY0);
  s.IXS = store(X(s.IPS) * 0.0001f);
  s.ZXS = store(X(s.IXS) / s.CY0);

  // The 50t section.  The corners always count whole.
  s.BE = store(X(p.t) * 25);
  s.LE = store(X(p.t) * 71);
  const X corner_setback = X(s.RO) * s.TANTH;
  s.FTF = store(X(s.FT) - corner_setback);
  s.FBF = store(X(s.FB) - corner_setback);
  s.FTE = s.FTF < s.BE ? s.FT : store(X(s.BE) + corner_setback);
  s.FBE = s.FBF < s.BE ? s.FB : store(X(s.RO) * s.TANTH + s.BE);
  s.DW = s.LW < s.LE ? 0.0f : store(X(s.LW) - s.LE);
  // The piece left out of the middle of the web takes its own second moment
  // with it and no first moment.
  s.IWE = store(X(s.IW) - (X(s.DW) * s.DW * s.SINTH2 * s.SINTH2 + s.TCV2) *
                              p.t * s.DW / 12);
  s.IFE = store((X(s.FTE) + s.FBE - s.TO) * (X(s.HO3) - s.HI3) / 3);
  s.SFE = store((X(p.H) - p.t) * (X(s.FTE) - s.FBE) * p.t / 2);
  s.LHE = store(X(s.LW) - s.DW + s.FTE + s.FBE + s.ARC - s.TO);
  s.AL = store(X(s.LHE) * 2);
  s.AHE = store(X(p.t) * s.LHE);
  s.AE = store(X(s.AHE) * 2);
  s.EE = store(X(s.SFE) / s.AHE);
  s.IME = store(X(s.IC) * 2 + s.IFE + s.IWE);
  s.IME = store(X(s.IME) - X(s.AHE) * s.EE * s.EE);
  s.IPE = store(X(s.IME) * 2);
  s.IXE = store(X(s.IPE) * 0.0001f);
  s.YGE = store(X(p.H) / 2 + s.EE);
  const float zxe_mm3 = store(X(s.IPE) / s.YGE);
  s.ZXE = store(X(zxe_mm3) * 0.001f);
  // Per sheet and per metre the 50t modulus is the per-pitch one scaled.
  s.IXME = store(X(1000) / p.B0 * s.IXE);
  s.IXSE = store(X(p.W) / p.B0 * s.IXE);
  s.ZXME = store(X(1000) / p.B0 * s.ZXE);
  s.ZXSE = store(X(p.W) / p.B0 * s.ZXE);
  return s;
}

template <class X>
AnglesInDegrees angles_in_degrees(const SteelSectionResults& s) {
  const X k = degrees_per_radian<X>();
  AnglesInDegrees d{};
  d.ALPHA = store(X(s.ALPHA) * k);
  d.BETA = store(X(s.BETA) * k);
  d.TH2 = store(X(s.TH2) * k);
  d.TH = store(X(s.TH) * k);
  return d;
}

template <class X>
WorkingWidth working_width(const DeckProfile& p, const SteelSectionResults& s) {
  WorkingWidth w{};
  if (is_deck(p.kind)) {
    w.NW = 5;
    w.LWD = store(X(s.LH) * 6);
  } else {
    w.NW = 14;
    w.LWD = store(X(s.LH) * 14);
  }
  // mm2 to cm2.
  w.AW = store(X(w.LWD) * p.t * 0.01f);
  return w;
}

template <class X>
KeysSheetWidth keys_sheet_width(const DeckProfile& p,
                                const SteelSectionResults& s,
                                const WorkingWidth& w) {
  KeysSheetWidth k{};
  // The mid-thickness arcs less the outer tangent lengths of both corners,
  // then the web measured along the line of rise H and run C.
  k.LHK = store((X(2) * (X(s.R) + X(p.t) * 0.5f) * s.TH2 -
                 X(4) * (X(s.R) + p.t) * s.TANTH) +
                checked_sqrt(X(p.H) * p.H + X(s.C) * s.C - X(p.t) * p.t) +
                s.FT + s.FB);
  k.LSK = store(X(k.LHK) * w.NW + X(2) * p.D);
  k.ASK = store(X(k.LSK) * p.t * 0.01f);
  return k;
}

template <class X>
SheetWidth sheet_width(const DeckProfile& p, const SteelSectionResults& s,
                       const WorkingWidth& w) {
  SheetWidth sh{};
  // Per corner: twice the outer tangent length less the mid-thickness arc.
  sh.CB = store(X(4) * (X(s.R) + p.t) * s.TANTH -
                X(2) * (X(p.t) * 0.5f + s.R) * s.TH2);
  // NW webs measured along the line of rise H, and one more for a rise of
  // H - t.
  sh.LS =
      store((X(s.FT) + s.FB) * (X(w.NW) + 1) - (X(w.NW) + 1.5f) * sh.CB +
            checked_sqrt(X(p.H) * p.H - X(p.t) * p.t + X(s.C) * s.C) * w.NW +
            checked_sqrt(X(p.H) * p.H - X(2) * p.H * p.t + X(s.C) * s.C) + p.D +
            p.F0);
  sh.AS = store(X(sh.LS) * p.t * 0.01f);
  return sh;
}

template <class X>
GrooveSection groove_section(const DeckProfile& p) {
  GrooveSection g{};
  // Trapezoids of height H - t; mm2 to cm2 and the halving in one divisor.
  g.A1 = store((X(p.B1) + p.B2 - X(2) * p.t) * (X(p.H) - p.t) / 200);
  g.A2 = store(((X(p.B0) - p.B2) + p.B0 - p.B1 - X(2) * p.t) * (X(p.H) - p.t) /
               200);
  g.X1 = store(X(g.A1) * 10 / p.B0);
  g.X2 = store(X(g.A2) * 10 / p.B0);
  return g;
}

// A deck's formulas on the arithmetic X.
template <class X>
constexpr DeckFormulas<SteelSectionResults> kFormulas = {
    &steel_section_in<X>,  &effective_area<X>, &effective_centroid<X>,
    &angles_in_degrees<X>, &working_width<X>,  &keys_sheet_width<X>,
    &sheet_width<X>,       &groove_section<X>};

}  // namespace

SteelSectionResults compute_steel_section(const DeckProfile& p) {
  return steel_section_in<Ext>(p, 0);
}

SteelDeckFigures evaluate_steel_deck(const DeckProfile& p) {
  return evaluate_in_report_order(p, 0, kFormulas<UntaggedExt>, kFormulas<Ext>);
}

SteelDeckFigures evaluate_steel_deck_tagged(const DeckProfile& p) {
  return evaluate_tagged(p, 0, kFormulas<Ext>);
}

}  // namespace core
