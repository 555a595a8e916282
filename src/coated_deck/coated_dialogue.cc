#include "coated_deck/coated_dialogue.h"

#include "shell/shell.h"

namespace coated_deck {

// Placeholder until the dialogue is built: ends the program plainly.
void run_coated_deck(dialogue::Session& session, std::int32_t& /*menu_choice*/) {
  session.error.write("deckprop: the coated deck calculation is not available yet\n");
  shell::end_program(session, 1);
}

}  // namespace coated_deck
