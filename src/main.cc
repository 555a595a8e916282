// deckprop: section properties of trapezoidal deck plates.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "dialogue/byte_sink.h"
#include "dialogue/input_buffer.h"
#include "dialogue/output_unit.h"
#include "dialogue/printer_channel.h"
#include "dialogue/session.h"
#include "shell/run_time_failure.h"
#include "shell/shell.h"

namespace {

std::string printer_setting() {
  const char* value = std::getenv("DECKPROP_PRINTER");
  return value != nullptr && *value != '\0'
             ? std::string(value)
             : std::string(dialogue::kDefaultPrinter);
}

}  // namespace

int main() {
  // A closed pipe on an output is a failed write like any other, not the end
  // of the program.
  signal(SIGPIPE, SIG_IGN);

  static dialogue::FdSink screen(STDOUT_FILENO);
  static dialogue::FdSink error(STDERR_FILENO);
  static dialogue::FdSource keyboard(STDIN_FILENO);
  static dialogue::InputBuffer input(keyboard,
                                     dialogue::classify_input(STDIN_FILENO));
  static dialogue::OutputUnit console(screen, "CON");
  static dialogue::PrinterChannel printer(printer_setting(), error);
  static dialogue::Session session{
      console, printer, input, error,
      isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0};
  shell::install_failure_reports(session);
  shell::run_program(session);
}
