#include "steel_deck/steel_dialogue.h"

#include "shell/shell.h"

namespace steel_deck {

// Placeholder until the dialogue is built: ends the program plainly.
void run_steel_deck(dialogue::Session& session, std::int32_t& /*menu_choice*/) {
  session.error.write("deckprop: the steel deck calculation is not available yet\n");
  shell::end_program(session, 1);
}

}  // namespace steel_deck
