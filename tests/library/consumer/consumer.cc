// The library's example program (doc/library.md): one deck's figures by
// group, a fault, and the grade list, through the public header alone.
#include <deckprop/deckprop.h>

#include <cstdio>
#include <string>

int main() {
  static_assert(DECKPROP_VERSION_MAJOR == 1);
  std::printf("deckprop %s (header %s)\n",
              std::string(deckprop::version()).c_str(),
              DECKPROP_VERSION_STRING);

  deckprop::Profile p;  // the worked steel deck, mm
  p.t = 1.2f;
  p.W = 600;
  p.H = 75;
  p.B0 = 200;
  p.B1 = 118;
  p.B2 = 58;
  p.F0 = 20;
  p.D = 25;
  const deckprop::Result r = deckprop::evaluate(p);
  for (const deckprop::Figure& f : r.figures) {
    if (f.group != "per_pitch") continue;
    std::printf("%s %s %.9g %s%s\n", std::string(f.column).c_str(),
                std::string(f.key).c_str(), static_cast<double>(f.value),
                std::string(f.unit).c_str(), f.top_fibre ? " (top fibre)" : "");
  }

  p.W = 3e38f;  // a sheet this wide overflows its second moment
  const deckprop::Result wide = deckprop::evaluate(p);
  std::printf("overflow: %s\n",
              wide.fault == deckprop::Fault::kOverflow ? "yes" : "no");

  for (const deckprop::Grade& g : deckprop::grades()) {
    if (const std::optional<float> teq = deckprop::grade_allowance(g.code)) {
      std::printf("%s %.9g\n", std::string(g.code).c_str(),
                  static_cast<double>(*teq));
    }
  }
  return 0;
}
