// The F6nnn codes of the program's input and output failures: a text that
// is not a number of its field's kind, and a read or write that failed.
#ifndef DECKPROP_TEXT_IO_CODE_H_
#define DECKPROP_TEXT_IO_CODE_H_

#include <string_view>

namespace text {

// The code of an input or output failure; the number is the one reported.
enum class IoCode {
  kNone = 0,
  F6100 = 6100,  // integer answer beyond 32 bits
  F6101 = 6101,  // byte not allowed in an integer answer
  F6102 = 6102,  // two decimal points before any digit
  F6103 = 6103,  // byte that does not fit a real answer
  F6104 = 6104,  // real answer beyond the float range
  F6302 = 6302,  // second # in an integer answer
  F6303 = 6303,  // base outside 2 to 36
  F6421 = 6421,  // write refused: access denied
  F6422 = 6422,  // write refused: no space
  F6500 = 6500,  // read request rejected
  F6501 = 6501,  // end of input
};

// The one-line words of a code, as the failure report and every front-end
// give them:  F6103 -> "invalid REAL"
std::string_view io_code_words(IoCode code);

}  // namespace text

#endif  // DECKPROP_TEXT_IO_CODE_H_
