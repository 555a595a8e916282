// The steel deck dialogue.
#ifndef DECKPROP_LEGACY_STEEL_DECK_STEEL_DIALOGUE_H_
#define DECKPROP_LEGACY_STEEL_DECK_STEEL_DIALOGUE_H_

#include <cstdint>

#include "legacy/runtime/session.h"

namespace steel_deck {

// Runs calculations until follow-up answer 3, which it leaves in menu_choice.
void run_steel_deck(runtime::Session& session, std::int32_t& menu_choice);

}  // namespace steel_deck

#endif  // DECKPROP_LEGACY_STEEL_DECK_STEEL_DIALOGUE_H_
