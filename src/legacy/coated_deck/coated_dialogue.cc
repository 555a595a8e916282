#include "legacy/coated_deck/coated_dialogue.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/grade_table.h"
#include "legacy/coated_deck/coated_report.h"
#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/screen.h"
#include "legacy/runtime/text_checks.h"
#include "text/labels.h"

namespace coated_deck {
namespace {

using runtime::box_lines_are;

using runtime::Element;
using runtime::kKeepLine;
using runtime::kSlash;
using runtime::lit;
using runtime::nX;
using runtime::write_layout;
using runtime::write_strings;

// The dialogue's state, for as long as it runs, kept from one report to
// the next: a recomputation with a new thickness reuses all of it.
struct CoatedDialogue {
  core::DeckProfile profile{};
  float Teq = 0;                  // allowance of the last accepted grade (mm)
  std::int32_t print_choice = 0;  // 1: print, 2: screen
  runtime::ReportUnit report_unit = runtime::kScreenUnit;
  core::CoatedDeckFigures figures{};
  CoatedReport report;
};

// The boxes end with a record break, so an empty record follows each.
// clang-format off
constexpr Element kTitleBox[] = {
    lit("0"), nX(1), lit("********************************"), kSlash,
    lit(" "), nX(1), lit("*                              *"), kSlash,
    lit(" "), nX(1), lit("*  ソネリカ－デッキの断面性能  *"), kSlash,
    lit(" "), nX(1), lit("*    Ver. 4.20  AUG.10,1992    *"), kSlash,
    lit(" "), nX(1), lit("*    相当板厚による断面計算    *"), kSlash,
    lit(" "), nX(1), lit("*                              *"), kSlash,
    lit(" "), nX(1), lit("********************************"), kSlash,
};

constexpr Element kFollowUpBox[] = {
    lit("0"), nX(1), lit("***********************************"), kSlash,
    lit(" "), nX(1), lit("*  1･･再計算（" DECKPROP_LABEL_T "を変更する）    *"), kSlash,
    lit(" "), nX(1), lit("*  2･･つぎの計算をする            *"), kSlash,
    lit(" "), nX(1), lit("*  3･･終　了                      *"), kSlash,
    lit(" "), nX(1), lit("***********************************"), kSlash,
};
// clang-format on

TEXT_BYTES_ASSERT(box_lines_are(kTitleBox, 32));
TEXT_BYTES_ASSERT(box_lines_are(kFollowUpBox, 35));

// List-write texts; their first blank is the record's carriage control.
constexpr std::string_view kPrintQuestion = " 計算結果は、印字しますか？";
constexpr std::string_view kWrongGrade = " 材質が違います。！";
TEXT_BYTES_ASSERT(kPrintQuestion.size() == 27);
TEXT_BYTES_ASSERT(kWrongGrade.size() == 19);

// A prompt: its text, whose first byte is the carriage control, and
// keep-line, so that the answer is typed behind it.
struct Prompt {
  Element layout[2];
  constexpr std::size_t bytes() const { return layout[0].text.size(); }
};
constexpr Prompt prompt(std::string_view text) {
  return {{lit(text), kKeepLine}};
}

// A prompt's elements, for the layout compiler.
constexpr runtime::Layout elements_of(const Prompt& p) { return p.layout; }

template <const Prompt& kPrompt>
void write_prompt(runtime::Session& session) {
  write_layout<kPrompt>(session.console);
}

constexpr Prompt kPrintPrompt = prompt(" 1･･･印字する 2･･･印字しない: ");
constexpr Prompt kNamePrompt = prompt("  " DECKPROP_QUESTION_NAME ": ");
constexpr Prompt kKindPrompt = prompt(" " DECKPROP_QUESTION_KIND ": ");
constexpr Prompt kGradePrompt = prompt(" " DECKPROP_QUESTION_GRADE ": ");
constexpr Prompt kFollowUpPrompt = prompt("  番号 ( 1･･･3 ) を選択: ");
constexpr Prompt kNewThicknessPrompt = prompt("  板  厚 t(mm): ");
TEXT_BYTES_ASSERT(kPrintPrompt.bytes() == 30);
TEXT_BYTES_ASSERT(kNamePrompt.bytes() == 26);
TEXT_BYTES_ASSERT(kKindPrompt.bytes() == 28);
TEXT_BYTES_ASSERT(kGradePrompt.bytes() == 19);
TEXT_BYTES_ASSERT(kFollowUpPrompt.bytes() == 25);
TEXT_BYTES_ASSERT(kNewThicknessPrompt.bytes() == 16);

// The dimension prompts; the thickness's, like the new thickness's above,
// is the coated deck's own, with blanks inside the word.
constexpr Prompt kTPrompt = prompt(" 板  厚 t(mm): ");
constexpr Prompt kWPrompt = prompt(" " DECKPROP_QUESTION_W ": ");
constexpr Prompt kHPrompt = prompt(" " DECKPROP_QUESTION_H ": ");
constexpr Prompt kB0Prompt = prompt(" " DECKPROP_QUESTION_B0 ": ");
constexpr Prompt kB1Prompt = prompt(" " DECKPROP_QUESTION_B1 ": ");
constexpr Prompt kB2Prompt = prompt(" " DECKPROP_QUESTION_B2 ": ");
constexpr Prompt kF0Prompt = prompt(" " DECKPROP_QUESTION_F0 ": ");
constexpr Prompt kDPrompt = prompt(" " DECKPROP_QUESTION_D " : ");

// The dimensions, asked in this order.
struct Dimension {
  const Prompt* prompt;
  runtime::LayoutWriter write_prompt;
  float core::DeckProfile::*value;
  std::size_t bytes;  // of the prompt text
};
constexpr Dimension kDimensions[] = {
    {&kTPrompt, &write_layout<kTPrompt>, &core::DeckProfile::t, 15},
    {&kWPrompt, &write_layout<kWPrompt>, &core::DeckProfile::W, 15},
    {&kHPrompt, &write_layout<kHPrompt>, &core::DeckProfile::H, 13},
    {&kB0Prompt, &write_layout<kB0Prompt>, &core::DeckProfile::B0, 23},
    {&kB1Prompt, &write_layout<kB1Prompt>, &core::DeckProfile::B1, 21},
    {&kB2Prompt, &write_layout<kB2Prompt>, &core::DeckProfile::B2, 21},
    {&kF0Prompt, &write_layout<kF0Prompt>, &core::DeckProfile::F0, 14},
    {&kDPrompt, &write_layout<kDPrompt>, &core::DeckProfile::D, 14},
};
[[maybe_unused]] constexpr bool prompts_have_their_lengths() {
  return std::ranges::all_of(kDimensions, [](const Dimension& d) {
    return d.prompt->bytes() == d.bytes;
  });
}
TEXT_BYTES_ASSERT(prompts_have_their_lengths());

// The empty record before a prompt.
void empty_record(runtime::Session& session) { write_strings(session.console); }

// Title box and print choice, asked until it is 1 or 2.
void ask_print_choice(runtime::Session& session, std::int32_t& print_choice) {
  runtime::clear_screen(session);
  write_layout<kTitleBox>(session.console);
  do {
    write_strings(session.console, {kPrintQuestion});
    write_prompt<kPrintPrompt>(session);
    runtime::read_answer(session, runtime::kI2, print_choice);
  } while (print_choice < 1 || print_choice > 2);
}

// Name, kind (until "DECK" or "KEYS"), the eight dimensions and the grade
// (until it is in the table).
void ask_profile(runtime::Session& session, CoatedDialogue& state) {
  core::DeckProfile& profile = state.profile;
  empty_record(session);
  write_prompt<kNamePrompt>(session);
  runtime::read_answer(session, runtime::kA20, profile.name);
  do {
    empty_record(session);
    write_prompt<kKindPrompt>(session);
    runtime::read_answer(session, runtime::kA4, profile.kind);
  } while (!core::is_known_kind(profile.kind));
  for (const Dimension& d : kDimensions) {
    empty_record(session);
    d.write_prompt(session.console);
    runtime::read_answer(session, runtime::kF10_0, profile.*d.value);
  }
  for (;;) {
    empty_record(session);
    write_prompt<kGradePrompt>(session);
    runtime::read_answer(session, runtime::kA6, profile.grade);
    const core::GradeAllowance grade = core::grade_allowance(profile.grade);
    if (grade.found) {
      state.Teq = grade.Teq;
      return;
    }
    empty_record(session);
    write_strings(session.console, {kWrongGrade});
  }
}

// Computes, writes the report to the screen or the printer and lets the
// user read it.  A fault ends the program after the records before it.
void compute_and_report(runtime::Session& session, CoatedDialogue& d) {
  d.figures = core::evaluate_coated_deck(d.profile, d.Teq);
  if (!d.figures.reached(core::Stage::kSection)) {
    throw core::FaultError{d.figures.fault};
  }
  if (d.print_choice == 1) {
    d.report_unit = runtime::kPrinterUnit;
    runtime::connect_printer(session);
  } else {
    d.report_unit = runtime::kScreenUnit;
    runtime::clear_screen(session);
  }
  d.report.write(runtime::output_unit(session, d.report_unit), d.profile,
                 d.figures);
  if (!d.figures.ok()) throw core::FaultError{d.figures.fault};
  if (d.print_choice == 1) {
    runtime::clear_screen(session);
  } else {
    runtime::pause_program(session);
  }
  runtime::clear_screen(session);
}

// The follow-up box and its answer, asked until it is 1, 2 or 3.
void ask_follow_up(runtime::Session& session, std::int32_t& menu_choice) {
  write_layout<kFollowUpBox>(session.console);
  do {
    write_prompt<kFollowUpPrompt>(session);
    runtime::read_answer(session, runtime::kI2, menu_choice);
  } while (menu_choice < 1 || menu_choice > 3);
}

}  // namespace

void run_coated_deck(runtime::Session& session, std::int32_t& menu_choice) {
  CoatedDialogue d;
  for (;;) {
    ask_print_choice(session, d.print_choice);
    ask_profile(session, d);
    for (;;) {
      compute_and_report(session, d);
      ask_follow_up(session, menu_choice);
      if (menu_choice != 1) break;
      empty_record(session);
      write_prompt<kNewThicknessPrompt>(session);
      runtime::read_answer(session, runtime::kF10_0, d.profile.t);
    }
    if (menu_choice == 3) return;
  }
}

}  // namespace coated_deck
