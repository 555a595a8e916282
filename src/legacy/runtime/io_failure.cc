/*
 * Raises I/O failures as exceptions, so that a refused write unwinds its callers.
 */
#include "legacy/runtime/io_failure.h"

namespace runtime {

void raise_io_failure(IoCode code, Statement statement, const char* unit_name) {
  throw IoFailure{code, statement, unit_name};
}

}  // namespace runtime
