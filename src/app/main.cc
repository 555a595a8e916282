// deckprop: section properties of trapezoidal deck plates.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_program.h"
#include "dialogue/byte_sink.h"
#include "dialogue/encoding.h"
#include "dialogue/ending_signals.h"
#include "dialogue/escaped_text.h"
#include "dialogue/input_buffer.h"
#include "dialogue/output_unit.h"
#include "dialogue/printer_channel.h"
#include "dialogue/session.h"
#include "shell/run_time_failure.h"
#include "shell/shell.h"
#include "shell/start_up.h"

namespace {

// Bytes held per unit.  A write request costs far more than copying its
// bytes, so a batch run's output goes out in few large requests; both
// buffers together stay well inside the program's memory budget.
constexpr std::size_t kHeldOutput = std::size_t{256} * 1024;

void write_line(dialogue::ByteSink& sink, std::string_view text) {
  sink.write(text);
  sink.write("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // deckprop calc|table|draw|serve ...: the commands' own program, which never
  // starts the dialogue.
  if (argc > 1 && app::is_command(argv[1])) {
    return app::run_command_program(argv);
  }
  // The output the console and the printer hold, passed on before standard
  // error is written.
  static dialogue::OutputGroup held_output;
  static dialogue::FdSink screen(STDOUT_FILENO);
  static dialogue::FdSink error_fd(STDERR_FILENO);
  static dialogue::FlushFirstSink error(error_fd, held_output);

  std::string offending;
  switch (shell::parse_command_line(argc, argv, offending)) {
    case shell::Action::kRun:
      break;
    case shell::Action::kHelp:
      screen.write(shell::help_text());
      return 0;
    case shell::Action::kVersion:
      screen.write(shell::version_text());
      return 0;
    case shell::Action::kUsageError:
      write_line(error, "deckprop: unrecognized argument '" +
                            dialogue::escaped_for_message(offending) +
                            "' (try 'deckprop --help')");
      return 2;
  }
  shell::Settings settings;
  const std::string problem =
      shell::read_settings({std::getenv("DECKPROP_CONSOLE"),
                            std::getenv("DECKPROP_PRINTER_ENCODING"),
                            std::getenv("DECKPROP_PRINTER")},
                           &shell::is_utf8_terminal, settings);
  if (!problem.empty()) {
    write_line(error, problem);
    return 2;
  }

  // A closed pipe on an output is a failed write like any other, not the end
  // of the program.
  (void)signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit (ulimit -f) is a write that wrote
  // nothing, F6422, instead of the end of the program with no report.
  (void)signal(SIGXFSZ, SIG_IGN);

  static dialogue::FdSource keyboard(STDIN_FILENO);
  static std::optional<dialogue::Utf8Sink> utf8_screen;
  static std::optional<dialogue::Cp932Source> utf8_keyboard;
  dialogue::ByteSink* console_bytes = &screen;
  dialogue::ByteSource* keyboard_bytes = &keyboard;
  dialogue::InputKind input_kind = dialogue::classify_input(STDIN_FILENO);
  if (settings.console == dialogue::Encoding::kUtf8) {
    console_bytes = &utf8_screen.emplace(screen, /*home_on_clear=*/true);
  }
  if (settings.keyboard == dialogue::Encoding::kUtf8) {
    keyboard_bytes = &utf8_keyboard.emplace(keyboard);
    // Converted bytes cannot be moved back over: a file is read as a stream.
    if (input_kind == dialogue::InputKind::kFile) {
      input_kind = dialogue::InputKind::kStream;
    }
  }
  static dialogue::InputBuffer input(*keyboard_bytes, input_kind);
  input.call_before_reading(&held_output);
  static dialogue::OutputUnit console(*console_bytes, "CON");
  static char console_held[kHeldOutput];
  console.hold_output(console_held, held_output);
  static dialogue::PrinterChannel printer(settings.printer_sink, error,
                                          settings.printer);
  static char printer_held[kHeldOutput];
  printer.hold_output(printer_held, held_output);
  printer.sink().call_before_blocking(&held_output);
  static dialogue::Session session{
      console,
      printer,
      input,
      error,
      isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0,
      &held_output};
  dialogue::pass_on_output_at_ending_signals(
      held_output, &shell::end_at_signal_after_refusal);
  shell::run_program(session);
}
