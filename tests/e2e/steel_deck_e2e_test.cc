// The steel deck dialogue of the built program, end to end: whole
// calculations with the report on the screen and on the printer,
// recomputes, the next calculation, rejected answers, failures, and input
// from a file, a pipe and a terminal.
//
// The expected streams are built from the dialogue's and the report's
// texts and the record rules (e2e/steel_screens.h). A computed field is
// expected as a right-aligned Fw.d number that agrees with the worked
// figure at the figure's digits; the typed dimensions print exactly.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "byte_strings.h"
#include "e2e/harness.h"
#include "e2e/screens.h"
#include "e2e/steel_screens.h"
#include "legacy/steel_deck/expected_stream.h"

namespace e2e::steel {
namespace {

using steel_deck::testing::compare;

// t 1.2, W 600, H 75, B0 200, B1 118, B2 58, F0 20, D 25.
constexpr Profile kWorkedDeck = {
    "DP-75 TEST",
    "DECK",
    {"1.2", "600", "75", "200", "118", "58", "20", "25"},
    {"  1.20", " 600.00", " 75.00", " 200.00", "118.00", "  58.00", " 20.00",
     " 25.00"}};

// The same deck of kind KEYS, its values typed in other forms.
constexpr Profile kWorkedKeys = {
    "KP-75 TEST",
    "KEYS",
    {"1.20", "6E2", "75.", "200", " 1 1 8", "58", "20,0", "2.5E1"},
    kWorkedDeck.fields};

// The worked deck 0.4 thicker.
constexpr Profile kThickerDeck = {
    kWorkedDeck.name,
    "DECK",
    {"1.6", "600", "75", "200", "118", "58", "20", "25"},
    {"  1.60", " 600.00", " 75.00", " 200.00", "118.00", "  58.00", " 20.00",
     " 25.00"}};

// The worked figures of both kinds, to the digits they are given with, for
// the report whose labels carry `prefix`.
std::map<std::string, std::string> worked_figures(const std::string& prefix,
                                                  bool keys) {
  // clang-format off
  std::map<std::string, std::string> figures = {
      {"ALPHA", "21.801"}, {"BETA", "0.85120"}, {"TH2", "67.347"}, {"TH", "33.674"},
      {"tan", "0.66625"}, {"sin2", "0.92286"}, {"cos2", "0.38514"}, {"sin", "0.55446"},
      {"cos", "0.83221"}, {"AL1P", "297.21"}, {"AL", "278.41"}, {"A0", "3.5665"},
      {"A0E", "3.3409"}, {"CY0", "4.0480"}, {"CY0E", "3.8189"}, {"IX", "30.824"},
      {"IXE", "28.052"}, {"ZX", "7.6147"}, {"ZXE", "7.3457"}, {"IXS", "92.472"},
      {"IXSE", "84.157"}, {"ZXS", "22.844"}, {"ZXSE", "22.037"}, {"IXM", "154.12"},
      {"IXME", "140.26"}, {"ZXM", "38.073"}, {"ZXME", "36.729"}, {"A1", "64.058"},
      {"X1", "3.2029"}, {"A2", "81.770"}, {"X2", "4.0885"},
  };
  const std::map<std::string, std::string> deck = {
      {"LWD", "891.62"}, {"AW", "10.699"}, {"LS", "934.43"}, {"AS", "11.213"},
  };
  const std::map<std::string, std::string> keys_only = {
      {"LWD", "2080.5"}, {"AW", "24.965"}, {"LSK", "2130.5"}, {"ASK", "25.565"},
      {"LS", "2271.9"}, {"AS", "27.262"},
  };
  // clang-format on
  figures.insert(keys ? keys_only.begin() : deck.begin(),
                 keys ? keys_only.end() : deck.end());
  std::map<std::string, std::string> prefixed;
  for (const auto& [label, figure] : figures) prefixed[prefix + label] = figure;
  return prefixed;
}

// The figures of kThickerDeck that follow from t by hand: ALPHA does not
// depend on t; A1 = (118 + 58 - 3.2) * 73.4 / 200 = 63.4176,
// A2 = (142 + 200 - 118 - 3.2) * 73.4 / 200 = 81.0336, X1 and X2 those over
// 20 cm.
std::map<std::string, std::string> thicker_figures(const std::string& prefix) {
  return {{prefix + "ALPHA", "21.801"},
          {prefix + "A1", "63.418"},
          {prefix + "X1", "3.1709"},
          {prefix + "A2", "81.034"},
          {prefix + "X2", "4.0517"}};
}

std::map<std::string, std::string> merged(
    std::map<std::string, std::string> a,
    const std::map<std::string, std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The failure reports on standard error.
std::string read_failure(const std::string& code, const std::string& message) {
  return "\r\nrun-time error " + code + ": READ(CON)\r\n- " + message + "\r\n";
}
std::string trap(const std::string& code, const std::string& word) {
  return "\r\nrun-time error " + code +
         ": MATH\r\n- floating-point error: " + word + "\r\n";
}
std::string domain_error(const std::string& function) {
  return "\r\nrun-time error M6201: MATH\r\n- " + function +
         ": DOMAIN error\r\n";
}

const std::string kPageStart = "\r\n\f\b \r";  // carriage control '1'

// The worked deck on the screen, then the end: the one run whose whole
// report is checked against the worked figures of the DECK kind.
SteelRun worked_deck_on_the_screen() {
  SteelRun run(worked_figures("", false));
  run.start()
      .calculation({"2"})
      .profile(kWorkedDeck)
      .screen_report(kWorkedDeck)
      .follow_up({"3"})
      .end();
  return run;
}

TEST(SteelScreenTest, WorkedDeckFromAFile) {
  const SteelRun expected = worked_deck_on_the_screen();
  const Outcome run = run_deckprop(expected.input());
  EXPECT_EQ(compare(run.out, expected.screen().pieces()), "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.printer, "");
  EXPECT_EQ(run.status, 0);
  // The follow-up answer 3 ends the program with neither the stop text nor
  // the main menu.
  EXPECT_EQ(occurrences(run.out, kStopText), 0u);
}

TEST(SteelScreenTest, PipeInPiecesGivesTheFileStream) {
  const SteelRun expected = worked_deck_on_the_screen();
  // Pieces of 5 bytes: answers arrive split, and several in one piece.
  RunOptions options{.input = InputKind::kPipe};
  for (std::size_t at = 0; at < expected.input().size(); at += 5) {
    options.pieces.push_back(expected.input().substr(at, 5));
  }
  const Outcome piped = run_deckprop("", options);
  EXPECT_EQ(compare(piped.out, expected.screen().pieces()), "");
  EXPECT_EQ(piped.out, run_deckprop(expected.input()).out);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.status, 0);
}

// The printer receives both reports, each page from CR LF FF BS SP CR, and
// the closing CR LF at the end; the screen is cleared twice after each
// report and shows no pause.
TEST(SteelPrinterTest, PrintedReportAndItsRecompute) {
  SteelRun expected(merged(worked_figures("1:", false), thicker_figures("2:")));
  expected.start()
      .calculation({"1"})
      .profile(kWorkedDeck)
      .printed_report(kWorkedDeck, "1:")
      .follow_up({"1"})
      .new_thickness("1.6")
      .printed_report(kThickerDeck, "2:")
      .follow_up({"3"})
      .end();
  const Outcome run = run_deckprop(expected.input());
  EXPECT_EQ(compare(run.out, expected.screen().pieces()), "");
  EXPECT_EQ(compare(run.printer, expected.printer().pieces()), "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);

  // The same, spelt out where it matters.
  EXPECT_TRUE(std::string_view(run.printer).starts_with(kPageStart + "      "));
  EXPECT_EQ(occurrences(run.printer, kPageStart), 4u);
  // The first report's three empty records, then the second's heading.
  EXPECT_EQ(occurrences(run.printer, "(cm)\r\n\r\n\r\n" + kPageStart), 1u);
  EXPECT_TRUE(std::string_view(run.printer).ends_with("(cm)\r\n\r\n\r\n\r\n"));
  // After each report: the first clear goes on the prompt's line, the second
  // comes after CR LF and is followed by the follow-up box.
  const std::string two_clears = " " + kClear + kCrLf + kClear + "\r\n\r\n ";
  EXPECT_EQ(occurrences(run.out, two_clears + std::string(kFollowUpBox[0])),
            2u);
  EXPECT_EQ(occurrences(run.out, kPauseText), 1u);  // the title's only
}

// A recompute asks for t alone and reports the deck with the new t and
// every other dimension as before: the thicker deck recomputed with the
// worked t gives the worked figures.
TEST(SteelScreenTest, RecomputeAsksOnlyTheThickness) {
  SteelRun expected(merged(thicker_figures("1:"), worked_figures("2:", false)));
  expected.start()
      .calculation({"2"})
      .profile(kThickerDeck)
      .screen_report(kThickerDeck, "1:")
      .follow_up({"1"})
      .new_thickness("1.2")
      .screen_report(kWorkedDeck, "2:")
      .follow_up({"3"})
      .end();
  const Outcome run = run_deckprop(expected.input());
  EXPECT_EQ(compare(run.out, expected.screen().pieces()), "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.printer, "");
  EXPECT_EQ(run.status, 0);
}

// The next calculation starts again from the title box and asks everything
// anew: here a KEYS deck sent to the printer after a DECK deck on the
// screen. Page 2 of the KEYS report carries two per-sheet pairs.
TEST(SteelScreenTest, NextCalculationAsksEverythingAgain) {
  SteelRun expected(
      merged(worked_figures("1:", false), worked_figures("2:", true)));
  expected.start()
      .calculation({"2"})
      .profile(kWorkedDeck)
      .screen_report(kWorkedDeck, "1:")
      .follow_up({"2"})
      .calculation({"1"})
      .profile(kWorkedKeys)
      .printed_report(kWorkedKeys, "2:")
      .follow_up({"3"})
      .end();
  const Outcome run = run_deckprop(expected.input());
  EXPECT_EQ(compare(run.out, expected.screen().pieces()), "");
  EXPECT_EQ(compare(run.printer, expected.printer().pieces()), "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(occurrences(run.printer, "断面積（１枚当り）："), 2u);
  EXPECT_EQ(occurrences(run.printer, name_field(kWorkedKeys.name)), 1u);
}

// Answers out of range are asked again with nothing but the question: the
// print question and its prompt, the kind's empty record and prompt, the
// follow-up prompt alone.
TEST(SteelDialogueTest, RejectedAnswersAreAskedAgainSilently) {
  SteelRun expected;
  expected.start()
      .calculation({"3", "0", "", "12", "-1", "2"})
      .profile(kWorkedDeck, {"deck", "KEY", "Keys", " DECK", ""})
      .screen_report(kWorkedDeck)
      .follow_up({"0", "4", "", "-3", "3"})
      .end();
  const Outcome run = run_deckprop(expected.input());
  EXPECT_EQ(compare(run.out, expected.screen().pieces()), "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

// t 6, W 600, H 10, B0 200, B1 = B2 = 50, F0 20, D 25: 2Ht beyond H*H + C*C,
// so the last root of the per-sheet width is negative.
constexpr Profile kSteepDeck = {
    "STEEP",
    "DECK",
    {"6", "600", "10", "200", "50", "50", "20", "25"},
    {"  6.00", " 600.00", " 10.00", " 200.00", " 50.00", "  50.00", " 20.00",
     " 25.00"}};
constexpr Profile kSteepKeys = {"STEEP", "KEYS", kSteepDeck.answers,
                                kSteepDeck.fields};

// A deck like the worked one with some dimensions typed otherwise.
constexpr Profile worked_with(std::size_t i, std::string_view a,
                              std::size_t j = 8, std::string_view b = {}) {
  Profile p = kWorkedDeck;
  p.answers[i] = a;
  if (j < 8) p.answers[j] = b;
  return p;
}

// Failures after the last answer: in the computation, before any report
// record (not even the screen clear), or in the report, after the records
// before the failing figure. The console line is still that of the last
// prompt, so it gets CR LF at the end.
TEST(SteelFailureTest, ComputationAndReport) {
  struct Case {
    const char* what;
    Profile profile;
    const char* print;
    bool report_begun;  // records up to the per-sheet figures
    std::string err;
    int status;
  };
  const Case cases[] = {
      {"H 0, B1 > B2", worked_with(2, "0"), "2", false,
       trap("M6103", "divide by 0"), 131},
      {"H 0, B1 = B2", worked_with(2, "0", 4, "58"), "1", false,
       trap("M6101", "invalid"), 129},
      {"t beyond the web line", worked_with(0, "100"), "2", false,
       domain_error("asin"), 1},
      {"H 1E20 cubed", worked_with(2, "1E20"), "2", false,
       trap("M6104", "overflow"), 132},
      {"steep DECK on the screen", kSteepDeck, "2", true, domain_error("sqrt"),
       1},
      {"steep KEYS on the printer", kSteepKeys, "1", true, domain_error("sqrt"),
       1},
  };
  for (const Case& c : cases) {
    SteelRun expected;
    expected.start().calculation({c.print}).profile(c.profile);
    if (c.report_begun) {
      if (std::string_view(c.print) == "1") {
        expected.printed_report(c.profile, "", Extent::kUntilPerSheetFigures);
      } else {
        expected.screen_report(c.profile, "", Extent::kUntilPerSheetFigures);
      }
    }
    expected.end();
    const Outcome run = run_deckprop(expected.input());
    EXPECT_EQ(compare(run.out, expected.screen().pieces()), "") << c.what;
    EXPECT_EQ(compare(run.printer, expected.printer().pieces()), "") << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what;
  }
}

// Failures at a dimension's read: the prompt's line is left open and ends
// with CR LF after the report.
TEST(SteelFailureTest, UnreadableDimensionAndEndOfInput) {
  struct Case {
    const char* what;
    Profile profile;
    std::size_t dimensions;  // answers typed, the last one failing
    bool input_ends;         // the next prompt meets the end of the input
    std::string err;
  };
  const Case cases[] = {
      {"letters at W", worked_with(1, "abc"), 2, false,
       read_failure("F6103", "invalid REAL")},
      {"full-width digits at H", worked_with(2, "７５"), 3, false,
       read_failure("F6103", "invalid REAL")},
      {"1E39 at D", worked_with(7, "1E39"), 8, false,
       read_failure("F6104", "REAL value out of range")},
      {"end of input at B1", kWorkedDeck, 4, true,
       read_failure("F6501", "end of file encountered")},
  };
  for (const Case& c : cases) {
    SteelRun expected;
    expected.start().calculation({"2"}).profile(c.profile, {}, c.dimensions);
    if (c.input_ends) expected.unanswered(kDimensionPrompts[c.dimensions]);
    expected.end();
    const Outcome run = run_deckprop(expected.input());
    EXPECT_EQ(compare(run.out, expected.screen().pieces()), "") << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.printer, "") << c.what;
  }
}

// On a terminal the reads act on the console line: each answer is typed
// right after its prompt, the empty record after an answer writes nothing
// (the echoed Enter has started the fresh line), so the next prompt's CR LF
// leaves one empty line; a repeated follow-up prompt starts on the fresh
// line with no advance at all.
TEST(SteelTerminalTest, KeyboardHooks) {
  SteelRun expected({}, /*terminal=*/true);
  expected.start()
      .calculation({"2"})
      .profile(kWorkedDeck, {"KEY"})
      .screen_report(kWorkedDeck)
      .follow_up({"0", "3"})
      .end();
  TerminalRun term;
  for (const Keystroke& k : expected.keystrokes()) {
    ASSERT_TRUE(term.wait_for(k.wait_for)) << "waiting for " << k.wait_for;
    term.type(k.typed);
  }
  EXPECT_EQ(term.finish(), 0);
  EXPECT_EQ(compare(term.output(), expected.screen().pieces()), "");
  // Spelt out: the name's answer, nothing for the empty record, then the
  // kind prompt on the line after the empty one; the rejected follow-up
  // answer, then its prompt again from the fresh line.
  EXPECT_EQ(occurrences(term.output(), "DP-75 TEST\n\r\n" +
                                           std::string(kKindPrompt.substr(1))),
            1u);
  EXPECT_EQ(occurrences(term.output(),
                        "0\n" + std::string(kChoicePrompt.substr(1)) + "3\n"),
            1u);
}

}  // namespace
}  // namespace e2e::steel
