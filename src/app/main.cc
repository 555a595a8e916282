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

#include "cli/commands.h"
#include "dialogue/byte_sink.h"
#include "dialogue/encoding.h"
#include "dialogue/input_buffer.h"
#include "dialogue/output_unit.h"
#include "dialogue/printer_channel.h"
#include "dialogue/session.h"
#include "draw_command/draw_command.h"
#include "shell/ending_signals.h"
#include "shell/shell.h"
#include "shell/start_up.h"

namespace {

// Bytes held per unit.  A write request costs far more than copying its
// bytes, so a batch run's output goes out in few large requests; both
// buffers together stay well inside the program's memory budget.
constexpr std::size_t kHeldOutput = std::size_t{256} * 1024;

// `deckprop serve ...` runs deckprop-serve from this program's folder, with
// the arguments after "serve": the HTTP library is a shared library only,
// and this program is linked statically.  Returns only on failure.
int run_server_program(int argc, char** argv) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program =
      n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "";
  program.erase(program.rfind('/') + 1);  // npos + 1: no folder at all
  program += "deckprop-serve";
  std::vector<char*> arguments{program.data()};
  for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  (void)std::fprintf(stderr, "deckprop: cannot run %s: %s\n", program.c_str(),
                     std::strerror(errno));
  return 2;
}

void write_line(dialogue::ByteSink& sink, std::string_view text) {
  sink.write(text);
  sink.write("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "serve") {
    return run_server_program(argc, argv);
  }
  // `deckprop draw …` draws a deck and never starts the dialogue.
  if (argc > 1 && std::string_view(argv[1]) == "draw") {
    return draw_command::run_draw_command(argc - 1, argv + 1, stdout, stderr);
  }
  static dialogue::FdSink screen(STDOUT_FILENO);
  static dialogue::FdSink error_fd(STDERR_FILENO);
  static dialogue::FlushFirstSink error(error_fd, &dialogue::flush_held_output);

  // deckprop calc ..., deckprop table ...: the command line's commands.
  if (argc > 1 && cli::is_command(argv[1])) return cli::run_command(argc, argv);

  std::string offending;
  switch (shell::parse_command_line(argc, argv, offending)) {
    case shell::Action::kRun:
      break;
    case shell::Action::kHelp:
      screen.write(shell::help_text());
      screen.write(cli::commands_help());
      screen.write(
          "  deckprop serve [--listen ADDRESS:PORT]\n"
          "                  the page and its HTTP API (127.0.0.1:8080)\n");
      return 0;
    case shell::Action::kVersion:
      screen.write(shell::version_text());
      return 0;
    case shell::Action::kUsageError:
      write_line(error, "deckprop: unrecognized argument '" + offending +
                            "' (try 'deckprop --help')");
      return 2;
  }
  shell::Settings settings;
  const std::string problem = shell::read_settings(
      {std::getenv("DECKPROP_CONSOLE"), std::getenv("DECKPROP_PRINTER_ENCODING"),
       std::getenv("DECKPROP_PRINTER")},
      &shell::output_is_utf8_terminal, settings);
  if (!problem.empty()) {
    write_line(error, problem);
    return 2;
  }

  // A closed pipe on an output is a failed write like any other, not the end
  // of the program.
  (void)signal(SIGPIPE, SIG_IGN);

  const bool utf8 = settings.console == dialogue::Encoding::kUtf8;
  static dialogue::FdSource keyboard(STDIN_FILENO);
  static std::optional<dialogue::Utf8Sink> utf8_screen;
  static std::optional<dialogue::Cp932Source> utf8_keyboard;
  dialogue::ByteSink* console_bytes = &screen;
  dialogue::ByteSource* keyboard_bytes = &keyboard;
  dialogue::InputKind input_kind = dialogue::classify_input(STDIN_FILENO);
  if (utf8) {
    console_bytes = &utf8_screen.emplace(screen, /*home_on_clear=*/true);
    keyboard_bytes = &utf8_keyboard.emplace(keyboard);
    // Converted bytes cannot be moved back over: a file is read as a stream.
    if (input_kind == dialogue::InputKind::kFile) {
      input_kind = dialogue::InputKind::kStream;
    }
  }
  static dialogue::InputBuffer input(*keyboard_bytes, input_kind);
  input.call_before_reading(&dialogue::flush_held_output);
  static dialogue::OutputUnit console(*console_bytes, "CON");
  static char console_held[kHeldOutput];
  console.hold_output(console_held);
  static dialogue::PrinterChannel printer(settings.printer_sink, error,
                                          settings.printer);
  static char printer_held[kHeldOutput];
  printer.hold_output(printer_held);
  static dialogue::Session session{
      console, printer, input, error,
      isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0};
  shell::pass_on_output_at_ending_signals(session);
  shell::run_program(session);
}
