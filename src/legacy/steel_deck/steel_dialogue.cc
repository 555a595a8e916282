/*
 * Runs the steel deck calculation as a question-and-answer session: it asks where the report goes,
 * reads the profile, evaluates it, writes the report and offers a follow-up menu. The layouts at
 * the top are compile-time tables, and the functions below write them to the console and read each
 * answer into one SteelDialogue. An outer loop starts whole calculations, an inner one recomputes
 * with a new thickness. A fault in the evaluation leaves both loops as a core::FaultError, which
 * nothing here catches.
 */
#include "legacy/steel_deck/steel_dialogue.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/screen.h"
#include "legacy/runtime/text_checks.h"
#include "legacy/steel_deck/steel_report.h"
#include "text/labels.h"

namespace steel_deck {
namespace {

using runtime::Element;
using runtime::kKeepLine;
using runtime::kSlash;
using runtime::lit;
using runtime::nX;

// The title box's line between the borders, free text of 28 bytes.
constexpr std::string_view kTitleNotice =
    "       deckprop " DECKPROP_VERSION "       ";
// The box adds a '*' on each side: 1 + 28 + 1 = 30 bytes, level with the border. The fixed part
// takes 7 + 9 + 7 = 23 bytes, so DECKPROP_VERSION has to be 5 bytes long.
TEXT_BYTES_ASSERT(kTitleNotice.size() == 28);

constexpr std::string_view kTitleBorder = "******************************";
constexpr std::string_view kTitleBlank = "*                            *";
constexpr std::string_view kTitleName = "*  デッキプレ－トの断面性能  *";
constexpr std::string_view kTitleVersion = "*   Ver. 4.20  AUG.10,1992   *";
TEXT_BYTES_ASSERT(kTitleBorder.size() == 30 && kTitleBlank.size() == 30 &&
                  kTitleName.size() == 30 && kTitleVersion.size() == 30);

// Written with write_strings, which supplies the carriage control itself, so the leading blank is
// part of the text.
constexpr std::string_view kPrintQuestion = " 計算結果は、印字しますか？";
TEXT_BYTES_ASSERT(kPrintQuestion.size() == 27);

constexpr std::string_view kMenuBorder = "***********************************";
// Shares the thickness question with kTPrompt: its 10 bytes give 14 + 10 + 11 = 35 here and 2 + 10
// + 2 = 14 there, so a new wording must satisfy both checks.
constexpr std::string_view kMenuRecompute =
    "*  1･･再計算（" DECKPROP_QUESTION_T "）をする  *";
constexpr std::string_view kMenuNext = "*  2･･つぎの計算をする            *";
constexpr std::string_view kMenuEnd = "*  3･･終　了　　　　　　　　　　　*";
TEXT_BYTES_ASSERT(kMenuBorder.size() == 35 && kMenuRecompute.size() == 35 &&
                  kMenuNext.size() == 35 && kMenuEnd.size() == 35);

// clang-format off

constexpr Element kTitleBox[] = {
    lit("0"), nX(1), lit(kTitleBorder),  kSlash,
    lit(" "), nX(1), lit(kTitleBlank),   kSlash,
    lit(" "), nX(1), lit(kTitleName),    kSlash,
    lit(" "), nX(1), lit(kTitleVersion), kSlash,
    lit(" "), nX(1), lit("*"), lit(kTitleNotice), lit("*"), kSlash,
    lit(" "), nX(1), lit(kTitleBlank),   kSlash,
    lit(" "), nX(1), lit(kTitleBorder)};

// No kSlash after the last line: it would add an empty record below the box.
constexpr Element kMenuBox[] = {
    lit("0"), nX(1), lit(kMenuBorder),    kSlash,
    lit(" "), nX(1), lit(kMenuRecompute), kSlash,
    lit(" "), nX(1), lit(kMenuNext),      kSlash,
    lit(" "), nX(1), lit(kMenuEnd),       kSlash,
    lit(" "), nX(1), lit(kMenuBorder)};

// Prompts: the first blank is the carriage control; the answer is typed on
// the prompt's line.
constexpr Element kPrintPrompt[]  = {lit("  1･･･印字する  2･･･印字しない: "), kKeepLine};
constexpr Element kNamePrompt[]   = {lit("  " DECKPROP_QUESTION_NAME ": "), kKeepLine};
constexpr Element kKindPrompt[]   = {lit("  " DECKPROP_QUESTION_KIND ": "), kKeepLine};
constexpr Element kTPrompt[]      = {lit("  " DECKPROP_QUESTION_T ": "), kKeepLine};
constexpr Element kWPrompt[]      = {lit("  " DECKPROP_QUESTION_W ": "), kKeepLine};
constexpr Element kHPrompt[]      = {lit("  " DECKPROP_QUESTION_H " : "), kKeepLine};
constexpr Element kB0Prompt[]     = {lit("  " DECKPROP_QUESTION_B0 ": "), kKeepLine};
constexpr Element kB1Prompt[]     = {lit("  " DECKPROP_QUESTION_B1 ": "), kKeepLine};
constexpr Element kB2Prompt[]     = {lit("  " DECKPROP_QUESTION_B2 ": "), kKeepLine};
constexpr Element kF0Prompt[]     = {lit("  " DECKPROP_QUESTION_F0 ": "), kKeepLine};
constexpr Element kDPrompt[]      = {lit("  " DECKPROP_QUESTION_D " : "), kKeepLine};
constexpr Element kChoicePrompt[] = {lit("  番号（1･･･3）を選んでください: "), kKeepLine};

// clang-format on

// The prompts' texts, from the questions the other front-ends ask too.
[[maybe_unused]] constexpr std::size_t bytes(const Element (&prompt)[2]) {
  // Counts the carriage control too: kTPrompt's 14 bytes put 13 on the line.
  return prompt[0].text.size();
}
TEXT_BYTES_ASSERT(bytes(kNamePrompt) == 26 && bytes(kKindPrompt) == 29);
TEXT_BYTES_ASSERT(bytes(kTPrompt) == 14 && bytes(kWPrompt) == 16 &&
                  bytes(kHPrompt) == 15 && bytes(kB0Prompt) == 24 &&
                  bytes(kB1Prompt) == 22 && bytes(kB2Prompt) == 22 &&
                  bytes(kF0Prompt) == 15 && bytes(kDPrompt) == 15);

// A dimension prompt's writer and the dimension it reads.
struct DimensionPrompt {
  runtime::LayoutWriter prompt;
  float core::DeckProfile::*dimension;
};
using runtime::write_layout;
// Asked in this order. Each row ties a prompt to the member its answer is stored in, so the two
// must be changed together.
constexpr DimensionPrompt kDimensionPrompts[] = {
    {&write_layout<kTPrompt>, &core::DeckProfile::t},
    {&write_layout<kWPrompt>, &core::DeckProfile::W},
    {&write_layout<kHPrompt>, &core::DeckProfile::H},
    {&write_layout<kB0Prompt>, &core::DeckProfile::B0},
    {&write_layout<kB1Prompt>, &core::DeckProfile::B1},
    {&write_layout<kB2Prompt>, &core::DeckProfile::B2},
    {&write_layout<kF0Prompt>, &core::DeckProfile::F0},
    {&write_layout<kDPrompt>, &core::DeckProfile::D},
};

// The range checks below rely on the choices of each question being consecutive numbers, matching
// those shown in the texts.
constexpr std::int32_t kPrintReport = 1;  // print choice: to the printer
constexpr std::int32_t kShowReport = 2;   // print choice: on the screen
constexpr std::int32_t kRecompute = 1;    // follow-up: new thickness
constexpr std::int32_t kNextDeck = 2;     // follow-up: next calculation
constexpr std::int32_t kEnd = 3;          // follow-up: back to the caller

// The dialogue's state, for as long as it runs; a later calculation
// overwrites it, a recompute replaces t only.
struct SteelDialogue {
  std::int32_t print_choice = 0;
  core::DeckProfile profile{};
  runtime::ReportUnit report_unit = runtime::kScreenUnit;
  core::SteelDeckFigures figures{};
  // Kept across calculations so that fields whose values did not change are not formatted again.
  SteelReport report;
};

// An empty record, then the prompt, then its answer.
void ask(runtime::Session& session, runtime::LayoutWriter prompt,
         const runtime::Field& field, float& value) {
  runtime::write_strings(session.console);
  prompt(session.console);
  runtime::read_answer(session, field, value);
}

void read_profile(runtime::Session& session, core::DeckProfile& profile) {
  runtime::write_strings(session.console);
  runtime::write_layout<kNamePrompt>(session.console);
  runtime::read_answer(session, runtime::kA20, std::span<char>(profile.name));
  // Only the kind is asked again until it is a known one; the name and the dimensions are each
  // asked once.
  do {
    runtime::write_strings(session.console);
    runtime::write_layout<kKindPrompt>(session.console);
    runtime::read_answer(session, runtime::kA4, std::span<char>(profile.kind));
  } while (!core::is_known_kind(profile.kind));
  for (const DimensionPrompt& d : kDimensionPrompts) {
    ask(session, d.prompt, runtime::kF10_0, profile.*d.dimension);
  }
}

// Computes the current profile and writes its report where the print
// choice sends it; the printer is connected anew before every printed
// report.  A fault ends the program after the records before it.
void compute_and_report(runtime::Session& session, SteelDialogue& d) {
  d.figures = core::evaluate_steel_deck(d.profile);
  // Without the section stage the report would have no records, so the fault is thrown before the
  // printer is connected or the screen cleared.
  if (!d.figures.reached(core::Stage::kSection)) {
    throw core::FaultError{d.figures.fault};
  }
  if (d.print_choice == kPrintReport) {
    d.report_unit = runtime::kPrinterUnit;
    // Has to come before output_unit below, which returns the console for unit 6 while the printer
    // is not connected.
    runtime::connect_printer(session);
  } else {
    d.report_unit = runtime::kScreenUnit;
    runtime::clear_screen(session);
  }
  d.report.write(runtime::output_unit(session, d.report_unit), d.profile,
                 d.figures);
  // Thrown only after the write, so that the records of the stages reached still come out; the
  // pause is then skipped.
  if (!d.figures.ok()) throw core::FaultError{d.figures.fault};
  if (d.print_choice == kPrintReport) {
    runtime::clear_screen(session);
  } else {
    // Holds the report on the screen until a line is entered, because follow_up clears the screen
    // first.
    runtime::pause_program(session);
  }
}

// The follow-up box and its answer, asked until it is 1, 2 or 3.
void follow_up(runtime::Session& session, std::int32_t& menu_choice) {
  runtime::clear_screen(session);
  runtime::write_layout<kMenuBox>(session.console);
  runtime::write_strings(session.console);
  // An answer such as 0 or 4 repeats the prompt alone; the box is not written again.
  do {
    runtime::write_layout<kChoicePrompt>(session.console);
    runtime::read_answer(session, runtime::kI2, menu_choice);
  } while (menu_choice < kRecompute || menu_choice > kEnd);
}

}  // namespace

void run_steel_deck(runtime::Session& session, std::int32_t& menu_choice) {
  // Lives outside both loops, so the report writer's kept texts serve every calculation of this
  // run.
  SteelDialogue d;
  for (;;) {
    runtime::clear_screen(session);
    runtime::write_layout<kTitleBox>(session.console);
    runtime::write_strings(session.console);
    do {
      runtime::write_strings(session.console, {kPrintQuestion});
      runtime::write_layout<kPrintPrompt>(session.console);
      runtime::read_answer(session, runtime::kI2, d.print_choice);
    } while (d.print_choice < kPrintReport || d.print_choice > kShowReport);
    read_profile(session, d.profile);

    // The print choice is made outside this loop, so a recompute reports to the same place as the
    // calculation before it.
    for (;;) {
      compute_and_report(session, d);
      follow_up(session, menu_choice);
      if (menu_choice == kEnd) return;
      if (menu_choice == kNextDeck) break;
      // Reached only with answer 1: the new thickness goes straight into the profile, and the loop
      // evaluates it with the name, kind and other dimensions unchanged.
      ask(session, &runtime::write_layout<kTPrompt>, runtime::kF10_0,
          d.profile.t);
    }
  }
}

}  // namespace steel_deck
