/*
 * Keeps one process-wide handler, replaced by each set call, and hands raised failures to it.
 */
#include "dialogue/io_failure.h"

#include <cstdlib>

namespace dialogue {
namespace {

IoFailureHandler installed_handler = nullptr;

}  // namespace

void set_io_failure_handler(IoFailureHandler handler) {
  installed_handler = handler;
}

void raise_io_failure(IoCode code, Statement statement, const char* unit_name) {
  if (installed_handler != nullptr) installed_handler(code, statement, unit_name);
  // Keeps the noreturn promise when no handler is installed or the handler returns.
  std::abort();
}

}  // namespace dialogue
