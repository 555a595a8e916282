// Input and output failures: the F6nnn codes a keyboard read or an output
// write can end the program with.
#ifndef DECKPROP_DIALOGUE_IO_FAILURE_H_
#define DECKPROP_DIALOGUE_IO_FAILURE_H_

namespace dialogue {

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

// The statement in progress when the failure happened.
enum class Statement { kRead, kWrite };

// Receives a failure; the program's handler reports it and ends the program,
// a test's handler throws.  It never returns to the caller.
using IoFailureHandler = void (*)(IoCode code, Statement statement,
                                  const char* unit_name);

void set_io_failure_handler(IoFailureHandler handler);

// Hands the failure to the installed handler ("CON" or "PRN" as unit name).
[[noreturn]] void raise_io_failure(IoCode code, Statement statement,
                                   const char* unit_name);

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_IO_FAILURE_H_
