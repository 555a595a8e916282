// The code and words a computation's fault is reported with, and the exit
// status it ends the dialogue with: one table for the dialogue's failure
// report and every front-end's message.
#ifndef DECKPROP_TEXT_FAULT_MESSAGE_H_
#define DECKPROP_TEXT_FAULT_MESSAGE_H_

#include <string_view>

#include "core/extended.h"

namespace text {

struct FaultMessage {
  std::string_view code;   // "M6103"
  std::string_view words;  // "floating-point error: divide by 0"
  int exit_status;         // 131
  // The words in Japanese, for the page: "計算は浮動小数点の例外で止まり
  // ました: 0 による除算"
  std::string_view words_ja;
};

//   kDivideByZero -> {"M6103", "floating-point error: divide by 0", 131,
//                     "計算は浮動小数点の例外で止まりました: 0 による除算"}
//   kAsinDomain   -> {"M6201", "asin: DOMAIN error", 1}
//   kNone         -> {"", "", 0}
FaultMessage fault_message(core::Fault fault);

}  // namespace text

#endif  // DECKPROP_TEXT_FAULT_MESSAGE_H_
