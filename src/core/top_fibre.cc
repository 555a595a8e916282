#include "core/top_fibre.h"

#include "core/extended.h"

namespace core {
namespace {

// The steel deck: both centroids are heights above the plate's lower face,
// whose top face is at H.
TopFibreModuli steel_top(const DeckProfile& p, const SteelSectionResults& s) {
  TopFibreModuli m{};
  m.YT = store(Ext(p.H) - s.YG);
  m.CT = store(Ext(m.YT) / 10);
  // As ZX: the mm3 modulus stored before it becomes cm3.
  const float zx_mm3 = store(Ext(s.IP) / m.YT);
  m.ZX = store(Ext(zx_mm3) * 0.001f);
  m.ZXM = store(Ext(s.IXM) / m.CT);
  m.ZXS = store(Ext(s.IXS) / m.CT);
  m.YTE = store(Ext(p.H) - s.YGE);
  const float zxe_mm3 = store(Ext(s.IPE) / m.YTE);
  m.ZXE = store(Ext(zxe_mm3) * 0.001f);
  m.ZXME = store(Ext(1000) / p.B0 * m.ZXE);
  m.ZXSE = store(Ext(p.W) / p.B0 * m.ZXE);
  return m;
}

// The coated deck: YG is measured from the nominal underside, so the full
// section's top face is the nominal one at H; YGE from the steel core's
// underside, so the 50t section's top face is the core's, at H1.
TopFibreModuli coated_top(const DeckProfile& p, const CoatedSectionResults& s) {
  TopFibreModuli m{};
  m.YT = store(Ext(p.H) - s.YG);
  m.CT = store(Ext(m.YT) / 10);
  m.ZX = store(Ext(s.IP) / m.YT * 0.001f);
  m.ZXM = store(Ext(s.IXM) / m.CT);
  m.ZXS = store(Ext(s.IXS) / m.CT);
  m.YTE = store(Ext(s.H1) - s.YGE);
  m.ZXE = store(Ext(s.IPE) / m.YTE * 0.001f);
  m.ZXME = store(Ext(1000) / p.B0 * m.ZXE);
  m.ZXSE = store(Ext(p.W) / p.B0 * m.ZXE);
  return m;
}

template <class Figures, class Compute>
void find(const DeckProfile& p, Figures& f, Compute compute) {
  f.top = TopFibreModuli{};
  if (!f.reached(Stage::kSection)) return;
  try {
    f.top = compute(p, f.section);
    f.top.found = true;
  } catch (const FaultError& e) {
    f.top = TopFibreModuli{};
    f.top.fault = e.fault;
  }
}

}  // namespace

void find_top_fibre_moduli(const DeckProfile& p, SteelDeckFigures& f) {
  find(p, f, steel_top);
}

void find_top_fibre_moduli(const DeckProfile& p, CoatedDeckFigures& f) {
  find(p, f, coated_top);
}

}  // namespace core
