#include "shell/shell.h"

#include <cstdlib>
#include <string>

#include "coated_deck/coated_dialogue.h"
#include "dialogue/answer_field.h"
#include "dialogue/record_writer.h"
#include "dialogue/text_checks.h"
#include "shell/command_interpreter.h"
#include "steel_deck/steel_dialogue.h"

namespace shell {
namespace {

using dialogue::box_lines_are;

using dialogue::Element;
using dialogue::kKeepLine;
using dialogue::kSlash;
using dialogue::lit;
using dialogue::nX;

constexpr char kEscape[] = {0x1B, 0};
constexpr std::size_t kCommandLineSize = 128;  // bytes of a pause answer

// The main menu's answer; a deck dialogue reads its follow-up answers into it.
std::int32_t menu_choice = 0;

constexpr std::string_view kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command.";
constexpr std::string_view kStopText = "Stop - Program terminated.";
TEXT_BYTES_ASSERT(kPauseText.size() == 65);

// clang-format off
constexpr Element kTitle[] = {
    lit("0"), nX(1), lit("******************************"), kSlash,
    lit(" "), nX(1), lit("*                            *"), kSlash,
    lit(" "), nX(1), lit("*  スチール　デッキプレ－ト　*"), kSlash,
    lit(" "), nX(1), lit("*  ソネリカーデッキプレート　*"), kSlash,
    lit(" "), nX(1), lit("*      （断面性能計算）      *"), kSlash,
    lit(" "), nX(1), lit("*    section properties of   *"), kSlash,
    lit(" "), nX(1), lit("*  trapezoidal deck plates   *"), kSlash,
    lit(" "), nX(1), lit("*                            *"), kSlash,
    lit(" "), nX(1), lit("******************************"), kSlash,
};

constexpr Element kMainMenu[] = {
    lit("0"), nX(1), lit("*******************************"), kSlash,
    lit(" "), nX(1), lit("*  1･･スチールデッキ　の計算　*"), kSlash,
    lit(" "), nX(1), lit("*  2･･ソネリカーデッキの計算　*"), kSlash,
    lit(" "), nX(1), lit("*  3･･終　了　　　　　　　　　*"), kSlash,
    lit(" "), nX(1), lit("*******************************"), kSlash,
};

// The screen clear, as a record: ESC [ 2 J.
constexpr Element kClearScreen[] = {lit(" "), lit(kEscape), lit("[2J")};

constexpr Element kMenuPrompt[] = {
    lit("  番号（1･･･3）を選んでください: "), kKeepLine,
};
// clang-format on

TEXT_BYTES_ASSERT(box_lines_are(kTitle, 30));
TEXT_BYTES_ASSERT(box_lines_are(kMainMenu, 31));
TEXT_BYTES_ASSERT(kMenuPrompt[0].text.size() == 33);

// The pause line of a redirected input: up to its CR or LF (a CR LF pair
// counts as one line end, even when the LF comes in the next request), the
// first 128 bytes kept.
std::string read_redirected_pause_line(dialogue::Session& session) {
  dialogue::InputBuffer& input = session.input;
  std::string line;
  for (;;) {
    const int c = input.peek();
    if (c < 0) {
      dialogue::raise_io_failure(input.failure(), dialogue::Statement::kRead,
                                 session.console.name());
    }
    input.advance();
    if (c == '\n') break;
    if (c == '\r') {
      const int next = input.peek();
      if (next < 0) {
        dialogue::raise_io_failure(input.failure(), dialogue::Statement::kRead,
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
std::string read_terminal_pause_line(dialogue::Session& session) {
  char bytes[kCommandLineSize];
  std::size_t n = session.input.read_terminal_line(bytes, sizeof bytes);
  if (n > 0 && bytes[n - 1] == '\n') --n;
  return std::string(bytes, n);
}

}  // namespace

void clear_screen(dialogue::Session& session) {
  dialogue::write_layout(session.console, kClearScreen);
}

void pause_program(dialogue::Session& session) {
  dialogue::write_notice(session.console, kPauseText);
  const bool terminal = session.input.kind() == dialogue::InputKind::kTerminal;
  std::string command_line = terminal ? read_terminal_pause_line(session)
                                      : read_redirected_pause_line(session);
  while (!command_line.empty() &&
         (command_line.back() == ' ' || command_line.back() == '\t')) {
    command_line.pop_back();
  }
  if (command_line.empty()) return;
  // What was written before the pause is on the screen before the command.
  dialogue::flush_held_output();
  // A command reading a redirected input would take the session's next
  // answers, and more, from the program's buffered requests.
  run_command(command_line,
              terminal ? CommandInput::kInherited : CommandInput::kNull);
}

void stop_program(dialogue::Session& session) {
  dialogue::write_notice(session.console, kStopText);
  end_program(session, 0);
}

void end_program(dialogue::Session& session, int status) {
  if (session.printer.connected()) {
    dialogue::close_unit(session.printer.unit());
    session.printer.unit().flush();
    session.printer.sink().close();
  }
  dialogue::close_unit(session.console);
  session.console.flush();
  std::exit(status);
}

void run_program(dialogue::Session& session) {
  clear_screen(session);
  dialogue::write_layout(session.console, kTitle);
  pause_program(session);
  clear_screen(session);
  dialogue::write_layout(session.console, kMainMenu);
  do {
    dialogue::write_layout(session.console, kMenuPrompt);
    dialogue::read_answer(session, dialogue::kI2, menu_choice);
  } while (menu_choice < 1 || menu_choice > 3);
  switch (menu_choice) {
    case 1:
      steel_deck::run_steel_deck(session, menu_choice);
      break;
    case 2:
      coated_deck::run_coated_deck(session, menu_choice);
      break;
    default:
      stop_program(session);
  }
  // A dialogue has returned: the program ends with no text of its own.
  end_program(session, 0);
}

}  // namespace shell
