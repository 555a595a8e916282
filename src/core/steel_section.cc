#include "core/steel_section.h"

#include "core/corner_section.h"
#include "core/extended.h"
#include "core/report_order.h"

namespace core {

namespace {

// 180 / pi, the radian-to-degree factor; never stored, so that it keeps its
// extended precision in every product.
Ext degrees_per_radian() { return Ext(180) / kPi; }

}  // namespace

SteelSectionResults compute_steel_section(const DeckProfile& p) {
  SteelSectionResults s{};

  // The web and its corners.  Every corner is bent round a radius equal to
  // the plate thickness.
  s.R = p.t;
  s.RO = store(Ext(s.R) + p.t);
  s.YC = store(Ext(p.H) / 2 - s.RO);
  // ALPHA takes the run before it is rounded; BETA the stored one.
  const Ext run = (Ext(p.B1) - p.B2) / 2;
  s.C = store(run);
  s.ALPHA = stored_atan(run / p.H);
  s.BETA =
      stored_asin(Ext(p.t) / checked_sqrt(Ext(p.H) * p.H + Ext(s.C) * s.C));
  s.TH2 = store(Ext(kPi) / 2 - (Ext(s.ALPHA) + s.BETA));
  s.TH = store(Ext(s.TH2) / 2);
  s.TANTH = stored_tan(s.TH);
  s.SINTH = stored_sin(s.TH);
  s.COSTH = stored_cos(s.TH);
  s.SINTH2 = stored_sin(s.TH2);
  s.COSTH2 = stored_cos(s.TH2);
  s.TH2DEG = store(degrees_per_radian() * s.TH2);

  s.FT = store((Ext(p.B0) - p.B1) / 2);
  s.FB = store(Ext(p.B2) / 2);
  s.TM = store((Ext(2) * s.R + p.t) * s.TANTH);
  s.ARC = store((Ext(2) * s.R + p.t) * s.TH2);
  s.TO = store((Ext(s.R) + p.t) * s.TANTH * 2);
  s.LW = store((Ext(p.H) - p.t) / s.SINTH2 - s.TM);

  // Full section.  The corner set-backs of the two flanges cancel in the
  // first moment, and corners and web add nothing to it: both corners of a
  // web mirror each other about mid-height, where the web's centre lies.
  s.SF = store((Ext(s.FT) - s.FB) * (Ext(p.H) - p.t) * p.t / 2);
  s.LH = store(Ext(s.FT) + s.FB - s.TO + s.LW + s.ARC);
  s.AH = store(Ext(s.LH) * p.t);
  // Two half pitches, and mm2 to cm2.
  s.A0 = store(Ext(s.LH) * p.t * 0.02f);
  s.AL1P = store(Ext(s.LH) * 2);
  s.E = store(Ext(s.SF) / s.AH);
  s.YG = store(Ext(s.E) + Ext(p.H) / 2);
  s.CY0 = store(Ext(s.YG) / 10);

  s.HH = store(Ext(p.H) / 2);
  s.HO3 = store(Ext(s.HH) * s.HH * s.HH);
  const float inner = store(Ext(s.HH) - p.t);
  s.HI3 = store(Ext(inner) * inner * inner);
  const float web_rise = store(Ext(s.SINTH2) * s.LW);
  s.LWV2 = store(Ext(web_rise) * web_rise);
  const float thickness_rise = store(Ext(s.COSTH2) * p.t);
  s.TCV2 = store(Ext(thickness_rise) * thickness_rise);
  s.IFL = store((Ext(s.FT) + s.FB - s.TO) * (Ext(s.HO3) - s.HI3) / 3);
  s.IW = store((Ext(s.LWV2) + s.TCV2) * p.t * s.LW / 12);
  // Both corners of a web have the same second moment about mid-height.
  s.IC = corner_section(p.t, s.R, 0, s.TH2DEG, s.YC).I;

  s.IM = store(Ext(s.IC) * 2 + s.IFL + s.IW);
  s.IM = store(Ext(s.IM) - Ext(s.E) * s.E * s.AH);
  s.IP = store(Ext(s.IM) * 2);
  s.IX = store(Ext(s.IP) * 0.0001f);
  const float zx_mm3 = store(Ext(s.IP) / s.YG);
  s.ZX = store(Ext(zx_mm3) * 0.001f);
  s.IPM = store(Ext(1000) / p.B0 * s.IP);
  s.IPS = store(Ext(p.W) / p.B0 * s.IP);
  // Per sheet and per metre the full-section moduli are the scaled second
  // moments over the centroid height.
  s.IXM = store(Ext(s.IPM) * 0.0001f);
  s.ZXM = store(Ext(s.IXM) / s.CY0);
  s.IXS = store(Ext(s.IPS) * 0.0001f);
  s.ZXS = store(Ext(s.IXS) / s.CY0);

  // The 50t section.  The corners always count whole.
  s.BE = store(Ext(p.t) * 25);
  s.LE = store(Ext(p.t) * 71);
  const Ext corner_setback = Ext(s.RO) * s.TANTH;
  s.FTF = store(Ext(s.FT) - corner_setback);
  s.FBF = store(Ext(s.FB) - corner_setback);
  s.FTE = s.FTF < s.BE ? s.FT : store(Ext(s.BE) + corner_setback);
  s.FBE = s.FBF < s.BE ? s.FB : store(Ext(s.RO) * s.TANTH + s.BE);
  s.DW = s.LW < s.LE ? 0.0f : store(Ext(s.LW) - s.LE);
  // The piece left out of the middle of the web takes its own second moment
  // with it and no first moment.
  s.IWE = store(Ext(s.IW) - (Ext(s.DW) * s.DW * s.SINTH2 * s.SINTH2 + s.TCV2) *
                                p.t * s.DW / 12);
  s.IFE = store((Ext(s.FTE) + s.FBE - s.TO) * (Ext(s.HO3) - s.HI3) / 3);
  s.SFE = store((Ext(p.H) - p.t) * (Ext(s.FTE) - s.FBE) * p.t / 2);
  s.LHE = store(Ext(s.LW) - s.DW + s.FTE + s.FBE + s.ARC - s.TO);
  s.AL = store(Ext(s.LHE) * 2);
  s.AHE = store(Ext(p.t) * s.LHE);
  s.AE = store(Ext(s.AHE) * 2);
  s.EE = store(Ext(s.SFE) / s.AHE);
  s.IME = store(Ext(s.IC) * 2 + s.IFE + s.IWE);
  s.IME = store(Ext(s.IME) - Ext(s.AHE) * s.EE * s.EE);
  s.IPE = store(Ext(s.IME) * 2);
  s.IXE = store(Ext(s.IPE) * 0.0001f);
  s.YGE = store(Ext(p.H) / 2 + s.EE);
  const float zxe_mm3 = store(Ext(s.IPE) / s.YGE);
  s.ZXE = store(Ext(zxe_mm3) * 0.001f);
  // Per sheet and per metre the 50t modulus is the per-pitch one scaled.
  s.IXME = store(Ext(1000) / p.B0 * s.IXE);
  s.IXSE = store(Ext(p.W) / p.B0 * s.IXE);
  s.ZXME = store(Ext(1000) / p.B0 * s.ZXE);
  s.ZXSE = store(Ext(p.W) / p.B0 * s.ZXE);
  return s;
}

namespace {

AnglesInDegrees angles_in_degrees(const SteelSectionResults& s) {
  const Ext k = degrees_per_radian();
  AnglesInDegrees d{};
  d.ALPHA = store(Ext(s.ALPHA) * k);
  d.BETA = store(Ext(s.BETA) * k);
  d.TH2 = store(Ext(s.TH2) * k);
  d.TH = store(Ext(s.TH) * k);
  return d;
}

WorkingWidth working_width(const DeckProfile& p, const SteelSectionResults& s) {
  WorkingWidth w{};
  if (is_deck(p.kind)) {
    w.NW = 5;
    w.LWD = store(Ext(s.LH) * 6);
  } else {
    w.NW = 14;
    w.LWD = store(Ext(s.LH) * 14);
  }
  // mm2 to cm2.
  w.AW = store(Ext(w.LWD) * p.t * 0.01f);
  return w;
}

KeysSheetWidth keys_sheet_width(const DeckProfile& p,
                                const SteelSectionResults& s,
                                const WorkingWidth& w) {
  KeysSheetWidth k{};
  // The mid-thickness arcs less the outer tangent lengths of both corners,
  // then the web measured along the line of rise H and run C.
  k.LHK = store((Ext(2) * (Ext(s.R) + Ext(p.t) * 0.5f) * s.TH2 -
                 Ext(4) * (Ext(s.R) + p.t) * s.TANTH) +
                checked_sqrt(Ext(p.H) * p.H + Ext(s.C) * s.C - Ext(p.t) * p.t) +
                s.FT + s.FB);
  k.LSK = store(Ext(k.LHK) * w.NW + Ext(2) * p.D);
  k.ASK = store(Ext(k.LSK) * p.t * 0.01f);
  return k;
}

SheetWidth sheet_width(const DeckProfile& p, const SteelSectionResults& s,
                       const WorkingWidth& w) {
  SheetWidth sh{};
  // Per corner: twice the outer tangent length less the mid-thickness arc.
  sh.CB = store(Ext(4) * (Ext(s.R) + p.t) * s.TANTH -
                Ext(2) * (Ext(p.t) * 0.5f + s.R) * s.TH2);
  // NW webs measured along the line of rise H, and one more for a rise of
  // H - t.
  sh.LS = store(
      (Ext(s.FT) + s.FB) * (Ext(w.NW) + 1) - (Ext(w.NW) + 1.5f) * sh.CB +
      checked_sqrt(Ext(p.H) * p.H - Ext(p.t) * p.t + Ext(s.C) * s.C) * w.NW +
      checked_sqrt(Ext(p.H) * p.H - Ext(2) * p.H * p.t + Ext(s.C) * s.C) + p.D +
      p.F0);
  sh.AS = store(Ext(sh.LS) * p.t * 0.01f);
  return sh;
}

GrooveSection groove_section(const DeckProfile& p) {
  GrooveSection g{};
  // Trapezoids of height H - t; mm2 to cm2 and the halving in one divisor.
  g.A1 = store((Ext(p.B1) + p.B2 - Ext(2) * p.t) * (Ext(p.H) - p.t) / 200);
  g.A2 = store(((Ext(p.B0) - p.B2) + p.B0 - p.B1 - Ext(2) * p.t) *
               (Ext(p.H) - p.t) / 200);
  g.X1 = store(Ext(g.A1) * 10 / p.B0);
  g.X2 = store(Ext(g.A2) * 10 / p.B0);
  return g;
}

}  // namespace

SteelDeckFigures evaluate_steel_deck(const DeckProfile& p) {
  static constexpr LateFormulas<SteelSectionResults> kLate = {
      &effective_area, &effective_centroid, &angles_in_degrees,
      &working_width,  &keys_sheet_width,   &sheet_width,
      &groove_section};
  return evaluate_in_report_order(
      p, [&p] { return compute_steel_section(p); }, kLate);
}

}  // namespace core
