// Why a deck has no figures: one type for every front-end, which each
// shows its own way (a usage line, a table's error row, an HTTP body, a
// field of the page).
#ifndef DECKPROP_DECK_IO_PROBLEM_H_
#define DECKPROP_DECK_IO_PROBLEM_H_

#include <optional>
#include <string>

#include "deck_io/deck_inputs.h"

namespace deck_io {

struct Problem {
  // The input it is about; none for the deck as a whole (a fault).
  std::optional<Input> field;
  // The dialogue's code where it has one (F6103, M6103), "INPUT" otherwise.
  std::string code;
  // The words, without the input's name:
  //   "'1.2x' is not a number (F6103 invalid REAL)"
  std::string message;
  // The computation faulted (the profile itself was read).
  bool fault = false;
  // The same words in Japanese, for the page (the front-ends' messages are
  // the English ones):  "「1.2x」は数値ではありません"
  std::string message_ja = {};
};

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_PROBLEM_H_
