// Input and output failures: a keyboard read or an output write that ends
// the program with its F6nnn code.
#ifndef DECKPROP_LEGACY_RUNTIME_IO_FAILURE_H_
#define DECKPROP_LEGACY_RUNTIME_IO_FAILURE_H_

#include "text/io_code.h"

namespace runtime {

using text::IoCode;

// The statement in progress when the failure happened.
enum class Statement { kRead, kWrite };

// An input or output failure, thrown from the read or write that met it;
// the program's top level reports it and ends the program.
struct IoFailure {
  IoCode code;
  Statement statement;
  const char* unit_name;  // "CON" or "PRN"
};

// Throws IoFailure{code, statement, unit_name}.
[[noreturn]] void raise_io_failure(IoCode code, Statement statement,
                                   const char* unit_name);

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_IO_FAILURE_H_
