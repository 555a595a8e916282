// The profile of one deck as typed.
#ifndef DECKPROP_CORE_DECK_PROFILE_H_
#define DECKPROP_CORE_DECK_PROFILE_H_

#include <array>
#include <span>
#include <string_view>

namespace core {

// "DECK" or "KEYS", exactly, case-sensitive.
using DeckKind = std::array<char, 4>;

struct DeckProfile {
  std::array<char, 20> name{};  // as read: blank-filled, never trimmed
  DeckKind kind{};
  float t = 0;   // plate thickness (mm); also the inner bend radius
  float W = 0;   // working width of a sheet
  float H = 0;   // overall height
  float B0 = 0;  // pitch
  float B1 = 0;  // groove width at the top
  float B2 = 0;  // groove width at the bottom
  float F0 = 0;  // end width
  float D = 0;   // end width
  std::array<char, 6> grade{};  // material grade (coated deck only)
};

inline std::string_view as_text(std::span<const char> bytes) {
  return {bytes.data(), bytes.size()};
}

// The kind's four bytes are exactly "DECK".
inline bool is_deck(const DeckKind& kind) { return as_text(kind) == "DECK"; }
// The kind's four bytes are exactly "DECK" or "KEYS".
inline bool is_known_kind(const DeckKind& kind) {
  return is_deck(kind) || as_text(kind) == "KEYS";
}

}  // namespace core

#endif  // DECKPROP_CORE_DECK_PROFILE_H_
