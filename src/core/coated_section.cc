#include "core/coated_section.h"

#include "core/corner_section.h"
#include "core/extended.h"
#include "core/report_order.h"

namespace core {
namespace {

// 180/pi, an unrounded factor inside each formula that uses it.
Ext degrees_per_radian() { return Ext(180) / kPi; }

}  // namespace

CoatedSectionResults compute_coated_section(const DeckProfile& p, float Teq) {
  CoatedSectionResults s{};
  const float t = p.t;
  const float H = p.H;

  // Equivalent section, nominal bends.
  s.Teq = Teq;
  s.R1 = store(Ext(Teq) * 0.5f + t);
  s.T1 = store(Ext(t) - Teq);
  s.R = t;
  s.RO = store(Ext(s.R) + t);

  // Web geometry.
  s.C = store((Ext(p.B1) - p.B2) / 2);
  s.ALPHA = stored_atan(Ext(s.C) / H);
  s.BETA = stored_asin(Ext(t) / checked_sqrt(Ext(H) * H + Ext(s.C) * s.C));
  s.TH2 = store(Ext(kPi) / 2 - (Ext(s.ALPHA) + s.BETA));
  s.TH = store(Ext(s.TH2) / 2);
  s.TANTH = stored_tan(s.TH);
  s.SINTH = stored_sin(s.TH);
  s.COSTH = stored_cos(s.TH);
  s.SINTH2 = stored_sin(s.TH2);
  s.COSTH2 = stored_cos(s.TH2);
  s.TH2DEG = store(degrees_per_radian() * s.TH2);
  s.H1 = store(Ext(H) - Teq);

  // Lengths of the nominal profile: t, R and H, not the equivalent ones.
  s.FT = store((Ext(p.B0) - p.B1) / 2);
  s.FB = store(Ext(p.B2) / 2);
  s.TM = store((Ext(s.R) * 2 + t) * s.TANTH);
  s.ARC = store((Ext(s.R) * 2 + t) * s.TH2);
  s.TO = store((Ext(s.R) + t) * s.TANTH * 2);
  s.LW = store((Ext(H) - t) / s.SINTH2 - s.TM);

  // Full section, half a pitch about the mid-height axis, then one pitch
  // about its centroid.
  s.SF = store((Ext(s.H1) - s.T1) * (Ext(s.FT) - s.FB) * s.T1 / 2);
  s.LH = store(Ext(s.FT) + s.FB - s.TO + s.LW + s.ARC);
  s.AL1P = store(Ext(s.LH) * 2);
  s.AH = store(Ext(s.T1) * s.LH);
  s.A0 = store(Ext(s.AH) * 0.02f);
  s.E = store(Ext(s.SF) / s.AH);
  s.YG = store(Ext(s.H1) / 2 + Ext(Teq) * 0.5f + s.E);
  s.CY0 = store(Ext(s.YG) / 10);
  s.HH = store(Ext(s.H1) / 2);
  s.HO3 = store(Ext(s.HH) * s.HH * s.HH);
  // The inner face height is held as a float before it is cubed; the
  // section moduli of the worked profiles agree only this way.
  const float inner_face = store(Ext(s.HH) - s.T1);
  s.HI3 = store(Ext(inner_face) * inner_face * inner_face);
  const Ext web_rise = Ext(s.LW) * s.SINTH2;
  s.LWV2 = store(web_rise * web_rise);
  const Ext web_width = Ext(s.T1) * s.COSTH2;
  s.TCV2 = store(web_width * web_width);
  s.IFL = store((Ext(s.FT) + s.FB - s.TO) * (Ext(s.HO3) - s.HI3) / 3);
  s.IW = store((Ext(s.LWV2) + s.TCV2) * s.T1 * s.LW / 12);
  s.YC = store(Ext(s.H1) / 2 - s.R1 - s.T1);
  s.IC = corner_section(s.T1, s.R1, 0, s.TH2DEG, s.YC).I;
  const float IM = store(Ext(s.IC) * 2 + s.IFL + s.IW);
  s.IP = store((Ext(IM) - Ext(s.AH) * s.E * s.E) * 2);
  s.IX = store(Ext(s.IP) * 0.0001f);
  s.ZX = store(Ext(s.IP) / s.YG * 0.001f);
  s.IXM = store(Ext(1000) / p.B0 * s.IP * 0.0001f);
  s.ZXM = store(Ext(s.IXM) / s.CY0);
  s.IXS = store(Ext(p.W) / p.B0 * s.IP * 0.0001f);
  s.ZXS = store(Ext(s.IXS) / s.CY0);

  // 50t section: a flat half-flange counts up to 25 T1, the straight web up
  // to 71 T1 (the rest taken out of its middle); the bends count in full.
  s.BE = store(Ext(s.T1) * 25);
  s.LE = store(Ext(s.T1) * 71);
  s.KO = store(Ext(s.RO) * s.TANTH);
  s.FTF = store(Ext(s.FT) - s.KO);
  s.FBF = store(Ext(s.FB) - s.KO);
  s.FTE = s.FTF >= s.BE ? store(Ext(s.BE) + s.KO) : s.FT;
  s.FBE = s.FBF >= s.BE ? store(Ext(s.KO) + s.BE) : s.FB;
  s.DW = s.LW >= s.LE ? store(Ext(s.LW) - s.LE) : 0.0f;
  s.IWE = store(Ext(s.IW) - (Ext(s.DW) * s.DW * s.SINTH2 * s.SINTH2 + s.TCV2) *
                                s.T1 * s.DW / 12);
  s.IFE = store((Ext(s.FTE) + s.FBE - s.TO) * (Ext(s.HO3) - s.HI3) / 3);
  s.SFE = store((Ext(s.H1) - s.T1) * (Ext(s.FTE) - s.FBE) * s.T1 / 2);
  s.LHE = store(Ext(s.LW) - s.DW + s.FTE + s.FBE + s.ARC - s.TO);
  s.AL = store(Ext(s.LHE) * 2);
  s.AHE = store(Ext(s.T1) * s.LHE);
  s.AE = store(Ext(s.AHE) * 2);
  s.EE = store(Ext(s.SFE) / s.AHE);
  const float IME = store(Ext(s.IC) * 2 + s.IFE + s.IWE);
  s.IPE = store((Ext(IME) - Ext(s.AHE) * s.EE * s.EE) * 2);
  s.IXE = store(Ext(s.IPE) * 0.0001f);
  s.YGE = store(Ext(s.H1) / 2 + s.EE);
  s.ZXE = store(Ext(s.IPE) / s.YGE * 0.001f);
  s.IXME = store(Ext(1000) / p.B0 * s.IXE);
  s.IXSE = store(Ext(p.W) / p.B0 * s.IXE);
  s.ZXME = store(Ext(1000) / p.B0 * s.ZXE);
  s.ZXSE = store(Ext(p.W) / p.B0 * s.ZXE);
  return s;
}

namespace {

AnglesInDegrees angles_in_degrees(const CoatedSectionResults& s) {
  AnglesInDegrees d{};
  d.ALPHA = store(degrees_per_radian() * s.ALPHA);
  d.BETA = store(degrees_per_radian() * s.BETA);
  d.TH2 = store(degrees_per_radian() * s.TH2);
  d.TH = store(degrees_per_radian() * s.TH);
  return d;
}

WorkingWidth working_width(const DeckProfile& p,
                           const CoatedSectionResults& s) {
  WorkingWidth w{};
  const bool deck = is_deck(p.kind);
  w.NW = deck ? 5.0f : 14.0f;
  w.LWD = store(Ext(s.LH) * (deck ? 6 : 14));
  w.AW = store(Ext(w.LWD) * p.t * 0.01f);
  return w;
}

KeysSheetWidth keys_sheet_width(const DeckProfile& p,
                                const CoatedSectionResults& s,
                                const WorkingWidth& w) {
  const float t = p.t;
  const float H = p.H;
  KeysSheetWidth k{};
  k.LHK = store(
      (Ext(t) * 0.5f + s.R) * s.TH2 * 2 - (Ext(s.R) + t) * s.TANTH * 4 +
      checked_sqrt(Ext(H) * H + Ext(s.C) * s.C - Ext(t) * t) + s.FT + s.FB);
  k.LSK = store(Ext(k.LHK) * w.NW + Ext(p.D) * 2);
  k.ASK = store(Ext(k.LSK) * t * 0.01f);
  return k;
}

SheetWidth sheet_width(const DeckProfile& p, const CoatedSectionResults& s,
                       const WorkingWidth& w) {
  const float t = p.t;
  const float H = p.H;
  SheetWidth h{};
  h.CB =
      store((Ext(s.R) + t) * s.TANTH * 4 - (Ext(t) * 0.5f + s.R) * s.TH2 * 2);
  h.LS = store(
      (Ext(s.FT) + s.FB) * (Ext(w.NW) + 1) - Ext(h.CB) * (Ext(w.NW) + 1.5f) +
      checked_sqrt(Ext(H) * H - Ext(t) * t + Ext(s.C) * s.C) * w.NW +
      checked_sqrt(Ext(H) * H - Ext(H) * t * 2 + Ext(s.C) * s.C) + p.D + p.F0);
  h.AS = store(Ext(h.LS) * t * 0.01f);
  return h;
}

GrooveSection groove_section(const DeckProfile& p) {
  const float t = p.t;
  GrooveSection g{};
  g.A1 = store(((Ext(p.B1) - Ext(t) * 2) + p.B2) * (Ext(p.H) - t) / 200);
  g.A2 = store(((((Ext(p.B0) - Ext(t) * 2) - p.B2) + p.B0) - p.B1) *
               (Ext(p.H) - t) / 200);
  g.X1 = store(Ext(g.A1) * 10 / p.B0);
  g.X2 = store(Ext(g.A2) * 10 / p.B0);
  return g;
}

}  // namespace

CoatedDeckFigures evaluate_coated_deck(const DeckProfile& p, float Teq) {
  static constexpr LateFormulas<CoatedSectionResults> kLate = {
      &effective_area, &effective_centroid, &angles_in_degrees,
      &working_width,  &keys_sheet_width,   &sheet_width,
      &groove_section};
  return evaluate_in_report_order(
      p, [&p, Teq] { return compute_coated_section(p, Teq); }, kLate);
}

}  // namespace core
