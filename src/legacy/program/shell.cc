/*
 * Leads the user from the title screen through a pause and the main menu into one of two deck
 * dialogues, or straight to the stop text. The whole run stands inside end_on_failure, so a
 * failure thrown at any step ends with a report instead of leaving run_program. The ways out shown
 * here, normal or failed, meet in end_program, which closes the units before the process exits.
 */
#include "legacy/program/shell.h"

#include <cstdlib>

#include "legacy/coated_deck/coated_dialogue.h"
#include "legacy/program/run_time_failure.h"
#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/screen.h"
#include "legacy/runtime/text_checks.h"
#include "legacy/steel_deck/steel_dialogue.h"
#include "text/labels.h"

namespace program {
namespace {

using runtime::box_lines_are;

using runtime::Element;
using runtime::kKeepLine;
using runtime::kSlash;
using runtime::lit;
using runtime::nX;

constexpr std::string_view kStopText = "Stop - Program terminated.";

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
    lit(" "), nX(1), lit("*  1･･" DECKPROP_STEEL_DECK "　の計算　*"), kSlash,
    lit(" "), nX(1), lit("*  2･･" DECKPROP_COATED_DECK "の計算　*"), kSlash,
    lit(" "), nX(1), lit("*  3･･終　了　　　　　　　　　*"), kSlash,
    lit(" "), nX(1), lit("*******************************"), kSlash,
};

constexpr Element kMenuPrompt[] = {
    lit("  番号（1･･･3）を選んでください: "), kKeepLine,
};
// clang-format on

TEXT_BYTES_ASSERT(box_lines_are(kTitle, 30));
// The frame of this menu is one byte wider than the title's, 31 against 30, so the two boxes are
// checked with different widths.
TEXT_BYTES_ASSERT(box_lines_are(kMainMenu, 31));
// The 33 counts two bytes for a full-width character and one for a half-width dot: 2 blanks, 4 and
// 2 up to the bracket, 5 for the range, 2, 16 for the eight characters after it, and 2 for the
// colon and blank.
TEXT_BYTES_ASSERT(kMenuPrompt[0].text.size() == 33);

}  // namespace

void stop_program(runtime::Session& session) {
  runtime::write_notice(session.console, kStopText);
  end_program(session, 0);
}

// std::exit does not destroy automatic objects, so the units are closed here by hand. The
// printer's unit is flushed before its sink is closed, since the sink must still be open to take
// the held bytes.
void end_program(runtime::Session& session, int status) {
  if (session.printer.connected()) {
    runtime::close_unit(session.printer.unit());
    session.printer.unit().flush();
    session.printer.sink().close();
  }
  runtime::close_unit(session.console);
  session.console.flush();
  std::exit(status);
}

void run_program(runtime::Session& session) {
  end_on_failure(session, [&session] {
    runtime::clear_screen(session);
    runtime::write_layout<kTitle>(session.console);
    runtime::pause_program(session);
    runtime::clear_screen(session);
    runtime::write_layout<kMainMenu>(session.console);
    // The main menu's answer; a deck dialogue reads its follow-up answers
    // into it.
    std::int32_t menu_choice = 0;
    // A number outside 1 to 3, such as 4, brings back only the prompt, not the menu box. An answer
    // that read_answer refuses is not asked again: it throws and ends the program.
    do {
      runtime::write_layout<kMenuPrompt>(session.console);
      runtime::read_answer(session, runtime::kI2, menu_choice);
    } while (menu_choice < 1 || menu_choice > 3);
    // The choice is made before the dialogue runs, so the follow-up answers stored in menu_choice
    // cannot start another one. After the loop above, default can only mean 3.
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
  });
  // Not reached: every way out ends the program.
  std::abort();
}

}  // namespace program
