#include "legacy/runtime/screen.h"

#include <string>

#include "legacy/runtime/command_interpreter.h"
#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/text_checks.h"

namespace runtime {
namespace {

constexpr char kEscape[] = {0x1B, 0};
constexpr std::size_t kCommandLineSize = 128;  // bytes of a pause answer
// On standard error for a pause command that holds a NUL byte.
constexpr std::string_view kNulCommandWords =
    "deckprop: the command holds a NUL byte: nothing of it is run\n";

constexpr std::string_view kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command.";
TEXT_BYTES_ASSERT(kPauseText.size() == 65);

// The screen clear, as a record: ESC [ 2 J.
constexpr Element kClearScreen[] = {lit(" "), lit(kEscape), lit("[2J")};

// The pause line of a redirected input: up to its CR or LF (a CR LF pair
// counts as one line end, even when the LF comes in the next request), the
// first 128 bytes kept.
std::string read_redirected_pause_line(Session& session) {
  InputBuffer& input = session.input;
  std::string line;
  for (;;) {
    const int c = input.peek();
    if (c < 0) {
      raise_io_failure(input.failure(), Statement::kRead,
                       session.console.name());
    }
    input.advance();
    if (c == '\n') break;
    if (c == '\r') {
      const int next = input.peek();
      if (next < 0) {
        raise_io_failure(input.failure(), Statement::kRead,
                         session.console.name());
      }
      if (next == '\n') input.advance();
      break;
    }
    if (line.size() < kCommandLineSize) line.push_back(static_cast<char>(c));
  }
  return line;
}

// The pause line typed at a terminal: one line, its line end removed; end
// of input counts as a blank line.
std::string read_terminal_pause_line(Session& session) {
  char bytes[kCommandLineSize];
  std::size_t n = session.input.read_terminal_line(bytes, sizeof bytes);
  if (n > 0 && bytes[n - 1] == '\n') --n;
  return std::string(bytes, n);
}

}  // namespace

void clear_screen(Session& session) {
  write_layout<kClearScreen>(session.console);
}

void pause_program(Session& session) {
  write_notice(session.console, kPauseText);
  const bool terminal = session.input.kind() == InputKind::kTerminal;
  std::string command_line = terminal ? read_terminal_pause_line(session)
                                      : read_redirected_pause_line(session);
  while (!command_line.empty() &&
         (command_line.back() == ' ' || command_line.back() == '\t')) {
    command_line.pop_back();
  }
  if (command_line.empty()) return;
  // What was written before the pause is on the screen before the command.
  if (session.held_output != nullptr) session.held_output->pass_on();
  // The interpreter would read the line only up to its first NUL, and run
  // what was cut short (a '&' after it lost, the command in the
  // foreground): nothing of it is run.
  if (command_line.find('\0') != std::string::npos) {
    (void)session.error.write(kNulCommandWords);
    return;
  }
  // A command reading a redirected input would take the session's next
  // answers, and more, from the program's buffered requests.
  run_command(command_line,
              terminal ? CommandInput::kInherited : CommandInput::kNull);
}

}  // namespace runtime
