// The coated deck dialogue.
#ifndef DECKPROP_LEGACY_COATED_DECK_COATED_DIALOGUE_H_
#define DECKPROP_LEGACY_COATED_DECK_COATED_DIALOGUE_H_

#include <cstdint>

#include "legacy/runtime/session.h"

namespace coated_deck {

// Runs calculations until follow-up answer 3, which it leaves in menu_choice.
void run_coated_deck(runtime::Session& session, std::int32_t& menu_choice);

}  // namespace coated_deck

#endif  // DECKPROP_LEGACY_COATED_DECK_COATED_DIALOGUE_H_
