// A sweep FROM:TO:STEP of thicknesses (table's --thickness) or slabs
// (check's --slab), read exactly as decimals.
#ifndef DECKPROP_TABLE_THICKNESS_SWEEP_H_
#define DECKPROP_TABLE_THICKNESS_SWEEP_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace table {

// A thickness sweep FROM:TO:STEP, in units of 10^-decimals.
struct ThicknessSweep {
  long long from = 0;
  long long to = 0;
  long long step = 1;
  int decimals = 0;  // of FROM and STEP, whichever has more
};

// Reads "0.8:1.6:0.1": three decimals of at most 9 digits each, FROM <= TO,
// STEP > 0, at most kMaxThicknesses thicknesses.  Empty on error, and
// `error` says why, naming `option` (a slab sweep is read the same way).
std::optional<ThicknessSweep> read_sweep(
    std::string_view text, std::string& error,
    std::string_view option = "--thickness");
inline constexpr long long kMaxThicknesses = 10000;
// The sweep's thicknesses as they are typed: "0.8", "0.9", ..., "1.6".
std::vector<std::string> sweep_texts(const ThicknessSweep& sweep);

}  // namespace table

#endif  // DECKPROP_TABLE_THICKNESS_SWEEP_H_
