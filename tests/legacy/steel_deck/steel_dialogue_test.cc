#include "legacy/steel_deck/steel_dialogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/input_buffer.h"
#include "legacy/runtime/io_failure.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/printer_channel.h"
#include "legacy/runtime/script_source.h"
#include "legacy/runtime/session.h"
#include "legacy/steel_deck/expected_stream.h"
#include "legacy/steel_deck/steel_test_support.h"

// The dialogue at a console: keyboard and screen are one terminal, each
// answer one typed line.  The expected screen is written out from the
// dialogue's texts; the reports in it are those of the profile the answers
// describe (their own bytes are checked by the report tests).
namespace steel_deck {
namespace {

using testing::compare;
using testing::ExpectedStream;
using testing::report_of;
using testing::worked_profile;

// A terminal session with the printer on a file.
class ConsoleSession {
 public:
  explicit ConsoleSession(std::vector<std::string> lines)
      : source_(runtime::ScriptSource::pieces(with_line_ends(lines))),
        input_(source_, runtime::InputKind::kTerminal),
        console_(screen_, "CON"),
        printer_path_(::testing::TempDir() + "steel_dialogue_printer_" +
                      std::to_string(::getpid())),
        printer_(printer_path_, notices_),
        session_{console_, printer_, input_, notices_, true} {
    std::remove(printer_path_.c_str());
  }
  ~ConsoleSession() { std::remove(printer_path_.c_str()); }

  runtime::Session& session() { return session_; }
  const std::string& screen() const { return screen_.bytes(); }
  const std::string& notices() const { return notices_.bytes(); }
  std::string printed() const {
    std::ifstream file(printer_path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

 private:
  static std::vector<std::string> with_line_ends(std::vector<std::string> v) {
    for (std::string& line : v) line += '\n';
    return v;
  }

  runtime::ScriptSource source_;
  runtime::InputBuffer input_;
  runtime::StringSink screen_;
  runtime::StringSink notices_;
  runtime::OutputUnit console_;
  std::string printer_path_;
  runtime::PrinterChannel printer_;
  runtime::Session session_;
};

const char* const kDimensionPrompts[] = {
    "  板厚 t(mm): ",         "  働き幅 W(mm): ",
    "  高さ H(mm) : ",        "  板幅（ピッチ）B0(mm): ",
    "  板幅（溝上）B1(mm): ", "  板幅（溝下）B2(mm): ",
    "  端部 F0(mm): ",        "  端部 D(mm) : ",
};
constexpr std::string_view kTPrompt = "  板厚 t(mm): ";
constexpr std::string_view kChoicePrompt = "  番号（1･･･3）を選んでください: ";
// t, W, H, B0, B1, B2, F0, D of the worked deck.
const std::vector<std::string> kWorkedAnswers = {"1.2", "600", "75", "200",
                                                 "118", "58",  "20", "25"};

void clear_screen(ExpectedStream& e) { e.list("\x1b[2J"); }

void title_box(ExpectedStream& e) {
  e.rec('0').x(1).bytes("******************************");
  e.rec(' ').x(1).bytes("*                            *");
  e.rec(' ').x(1).bytes("*  デッキプレ－トの断面性能  *");
  e.rec(' ').x(1).bytes("*   Ver. 4.20  AUG.10,1992   *");
  e.rec(' ').x(1).rest_of_line();  // the program's own notice line
  e.rec(' ').x(1).bytes("*                            *");
  e.rec(' ').x(1).bytes("******************************");
  e.list();
}

void print_question(ExpectedStream& e) {
  e.list(" 計算結果は、印字しますか？");
  e.prompt("  1･･･印字する  2･･･印字しない: ").read();
}

// The name, the kind (as often as `kind_answers` says) and the dimensions.
void profile_prompts(ExpectedStream& e, int kind_answers) {
  e.list().prompt("  デッキの種類(半角20字): ").read();
  for (int i = 0; i < kind_answers; ++i) {
    e.list().prompt("  デッキの区分(DECK / KEYS): ").read();
  }
  for (const char* prompt : kDimensionPrompts) e.list().prompt(prompt).read();
}

void follow_up_box(ExpectedStream& e) {
  clear_screen(e);
  e.rec('0').x(1).bytes("***********************************");
  e.rec(' ').x(1).bytes("*  1･･再計算（板厚 t(mm)）をする  *");
  e.rec(' ').x(1).bytes("*  2･･つぎの計算をする            *");
  e.rec(' ').x(1).bytes("*  3･･終　了　　　　　　　　　　　*");
  e.rec(' ').x(1).bytes("***********************************");
  e.list();
}

// Rejected answers are asked again without a word; a recompute asks for t
// only; the next calculation asks everything again; a screen report is
// followed by the pause.
TEST(SteelDialogueTest, ScreenReportsRecomputeAndNextCalculation) {
  std::vector<std::string> lines = {"3",    "2",   "DP-75 TEST",
                                    "deck", "KEY", "DECK"};
  lines.insert(lines.end(), kWorkedAnswers.begin(), kWorkedAnswers.end());
  lines.insert(lines.end(),
               {"", "4", "0", "1", "2.3", "", "2", "2", "DP-75 TEST", "KEYS"});
  lines.insert(lines.end(), kWorkedAnswers.begin(), kWorkedAnswers.end());
  lines.insert(lines.end(), {"", "3"});
  ConsoleSession console(lines);
  std::int32_t menu_choice = 1;
  run_steel_deck(console.session(), menu_choice);
  EXPECT_EQ(menu_choice, 3);

  core::DeckProfile deck = worked_profile("DECK");
  ExpectedStream e;
  clear_screen(e);
  title_box(e);
  print_question(e);  // 3: asked again, without the box
  print_question(e);
  profile_prompts(e, 3);  // "deck", "KEY", "DECK"
  clear_screen(e);
  e.report(report_of(deck)).notice();
  follow_up_box(e);
  e.prompt(kChoicePrompt).read();  // 4
  e.prompt(kChoicePrompt).read();  // 0
  e.prompt(kChoicePrompt).read();  // 1: a new thickness
  e.list().prompt(kTPrompt).read();
  deck.t = 2.3f;
  clear_screen(e);
  e.report(report_of(deck)).notice();
  follow_up_box(e);
  e.prompt(kChoicePrompt).read();  // 2: the next calculation
  clear_screen(e);
  title_box(e);
  print_question(e);
  profile_prompts(e, 1);
  clear_screen(e);
  e.report(report_of(worked_profile("KEYS"))).notice();
  follow_up_box(e);
  e.prompt(kChoicePrompt).read();  // 3

  EXPECT_EQ(compare(console.screen(), e.pieces()), "");
  EXPECT_FALSE(console.session().printer.connected());
  EXPECT_EQ(console.printed(), "");
}

// A printed report goes to the printer with no pause, and the screen is
// cleared twice before the follow-up box; a recompute prints again.
TEST(SteelDialogueTest, PrintedReportsClearTheScreenTwice) {
  std::vector<std::string> lines = {"1", "DP-75 TEST", "DECK"};
  lines.insert(lines.end(), kWorkedAnswers.begin(), kWorkedAnswers.end());
  lines.insert(lines.end(), {"1", "1.6", "3"});
  ConsoleSession console(lines);
  std::int32_t menu_choice = 1;
  run_steel_deck(console.session(), menu_choice);
  EXPECT_EQ(menu_choice, 3);

  ExpectedStream e;
  clear_screen(e);
  title_box(e);
  print_question(e);
  profile_prompts(e, 1);
  clear_screen(e);
  follow_up_box(e);
  e.prompt(kChoicePrompt).read();  // 1
  e.list().prompt(kTPrompt).read();
  clear_screen(e);
  follow_up_box(e);
  e.prompt(kChoicePrompt).read();  // 3
  EXPECT_EQ(compare(console.screen(), e.pieces()), "");

  core::DeckProfile deck = worked_profile("DECK");
  const std::string first = report_of(deck);
  deck.t = 1.6f;
  EXPECT_EQ(console.printed(), first + report_of(deck));
  EXPECT_EQ(console.notices(), "");
}

}  // namespace
}  // namespace steel_deck
