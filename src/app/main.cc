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
#include "legacy/program/run_time_failure.h"
#include "legacy/program/shell.h"
#include "legacy/program/start_up.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/encoding.h"
#include "legacy/runtime/ending_signals.h"
#include "legacy/runtime/input_buffer.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/printer_channel.h"
#include "legacy/runtime/session.h"
#include "text/escaped_text.h"

namespace {

// Bytes held per unit.  A write request costs far more than copying its
// bytes, so a batch run's output goes out in few large requests; both
// buffers together stay well inside the program's memory budget.
constexpr std::size_t kHeldOutput = std::size_t{256} * 1024;

void write_line(runtime::ByteSink& sink, std::string_view text) {
  sink.write(text);
  sink.write("\n");
}

// Writes a text asked for (the help, the version) to standard output; 0, or
// 2 when it cannot be written, which is said on standard error.
int write_asked_text(runtime::ByteSink& out, runtime::ByteSink& error,
                     std::string_view text, std::string_view what) {
  errno = 0;
  if (out.write(text) == runtime::WriteStatus::kWritten) return 0;
  const int saved = errno;
  write_line(error, "deckprop: cannot write the " + std::string(what) +
                        (saved != 0 ? ": " + std::string(std::strerror(saved))
                                    : std::string()));
  return 2;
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
  static runtime::OutputGroup held_output;
  static runtime::FdSink screen(STDOUT_FILENO);
  static runtime::FdSink error_fd(STDERR_FILENO);
  static runtime::FlushFirstSink error(error_fd, held_output);

  std::string offending;
  // -h alone is --help, as it is for every command.
  const bool short_help = argc == 2 && std::string_view(argv[1]) == "-h";
  switch (short_help ? program::Action::kHelp
                     : program::parse_command_line(argc, argv, offending)) {
    case program::Action::kRun:
      break;
    case program::Action::kHelp:
      return write_asked_text(screen, error, program::help_text(), "help");
    case program::Action::kVersion:
      return write_asked_text(screen, error, program::version_text(),
                              "version");
    case program::Action::kUsageError:
      write_line(error, "deckprop: unrecognized argument '" +
                            text::escaped_text(offending) +
                            "' (try 'deckprop --help')");
      return 2;
  }
  program::Settings settings;
  const std::string problem =
      program::read_settings({std::getenv("DECKPROP_CONSOLE"),
                              std::getenv("DECKPROP_PRINTER_ENCODING"),
                              std::getenv("DECKPROP_PRINTER")},
                             &program::is_utf8_terminal, settings);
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

  static runtime::FdSource keyboard(STDIN_FILENO);
  static std::optional<runtime::Utf8Sink> utf8_screen;
  static std::optional<runtime::Cp932Source> utf8_keyboard;
  runtime::ByteSink* console_bytes = &screen;
  runtime::ByteSource* keyboard_bytes = &keyboard;
  runtime::InputKind input_kind = runtime::classify_input(STDIN_FILENO);
  if (settings.console == runtime::Encoding::kUtf8) {
    console_bytes = &utf8_screen.emplace(screen, /*home_on_clear=*/true);
  }
  if (settings.keyboard == runtime::Encoding::kUtf8) {
    keyboard_bytes = &utf8_keyboard.emplace(keyboard);
    // Converted bytes cannot be moved back over: a file is read as a stream.
    if (input_kind == runtime::InputKind::kFile) {
      input_kind = runtime::InputKind::kStream;
    }
  }
  static runtime::InputBuffer input(*keyboard_bytes, input_kind);
  input.call_before_reading(&held_output);
  static runtime::OutputUnit console(*console_bytes, "CON");
  static char console_held[kHeldOutput];
  console.hold_output(console_held, held_output);
  static runtime::PrinterChannel printer(settings.printer_sink, error,
                                         settings.printer);
  static char printer_held[kHeldOutput];
  printer.hold_output(printer_held, held_output);
  printer.sink().call_before_blocking(&held_output);
  static runtime::Session session{
      console,
      printer,
      input,
      error,
      isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0,
      &held_output};
  runtime::pass_on_output_at_ending_signals(
      held_output, &program::end_at_signal_after_refusal);
  program::run_program(session);
}
