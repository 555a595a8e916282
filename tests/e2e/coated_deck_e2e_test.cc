// The coated deck dialogue of the built program (main-menu choice 2): the
// report to the screen and to the printer, the follow-up menu, rejected
// answers and the failures that end the program, with input from a file
// and from a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "byte_strings.h"
#include "e2e/coated_screens.h"
#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e::coated {
namespace {

std::string math_report(const std::string& code, const std::string& what) {
  return "\r\nrun-time error " + code + ": MATH\r\n- " + what + "\r\n";
}

std::string read_report(const std::string& code, const std::string& message) {
  return "\r\nrun-time error " + code + ": READ(CON)\r\n- " + message + "\r\n";
}

const Records kZpk80Deck = coated_report(zpk80_figures(/*keys=*/false));
const Records kZpk80Keys = coated_report(zpk80_figures(/*keys=*/true));

TEST(CoatedE2eTest, ScreenCalculationFromAFile) {
  CoatedScript script;
  script.start();
  script.calculation("2", zpk80_answers("DECK"));
  script.screen_report(kZpk80Deck);
  script.follow_up_box();
  script.follow_up("3");
  script.end();

  const Outcome run = run_deckprop(script.input());
  EXPECT_TRUE(same_stream(run.out, script.screen()));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.printer, "");

  // Spelled out once: the menu answer leaves the prompt's line continued,
  // so the dialogue's screen clear goes on that line with its blank, and the
  // title box's '0' record then leaves one empty line.
  EXPECT_TRUE(run.out.starts_with(
      title_screen() + pause_text() + main_menu_screen() +
      prompt_on_open_line(kMenuPromptRecord) + " " + kClear + "\r\n\r\n " +
      std::string(*kCoatedTitleBox.begin())));
  // The empty record after an answer is one blank on the prompt's line; the
  // next prompt starts the following line.
  EXPECT_NE(run.out.find(std::string(kDimensionPrompts[0].substr(1)) + " " +
                         kCrLf + std::string(kDimensionPrompts[1].substr(1))),
            std::string::npos);
  // The program ends on the follow-up prompt's line, closed by CR LF.
  EXPECT_TRUE(
      run.out.ends_with(std::string(kFollowUpPrompt.substr(1)) + kCrLf));
}

TEST(CoatedE2eTest, PrintedReport) {
  CoatedScript script;
  script.start();
  script.calculation("1", zpk80_answers("DECK"));
  script.printed_report(kZpk80Deck);
  script.follow_up_box();
  script.follow_up("3");
  script.end();

  const Outcome run = run_deckprop(script.input());
  EXPECT_TRUE(same_stream(run.printer, script.printer()));
  EXPECT_EQ(run.out, script.screen());
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);

  // The printer's first heading, a '0' record with no line open, gets one
  // CR LF; the report ends with the page eject of its empty '1' record,
  // whose line the end of the program closes.
  EXPECT_TRUE(run.printer.starts_with(kCrLf + kZpk80Deck.front().text));
  EXPECT_TRUE(run.printer.ends_with("\r\n\r\n\r\n\r\n\f\b \r\r\n"));
  // On the screen, after the grade prompt: two clears and the follow-up box,
  // no pause.
  EXPECT_NE(
      run.out.find(std::string(kGradePrompt.substr(1)) + " " + kClear + kCrLf +
                   kClear + "\r\n\r\n " + std::string(*kFollowUpBox.begin())),
      std::string::npos);
  EXPECT_EQ(occurrences(run.out, kPauseText), 1u);  // the start-up's pause only
}

// Answer 1 asks only for the thickness and reports again to the same unit.
// The recomputed report must be that of a fresh calculation with the new
// thickness and the same grade.
TEST(CoatedE2eTest, RecomputeWithANewThickness) {
  ProfileAnswers thicker = zpk80_answers("DECK");
  thicker.dimensions[0] = "2.0";
  CoatedScript fresh;
  fresh.start();
  fresh.calculation("1", thicker);
  fresh.printed_report({});
  fresh.follow_up_box();
  fresh.follow_up("3");
  fresh.end();
  const Outcome fresh_run = run_deckprop(fresh.input());
  ASSERT_EQ(fresh_run.status, 0);
  // The fresh report: with the new thickness, the grade's allowance kept.
  const std::string report = fresh_run.printer.substr(
      0, fresh_run.printer.size() - kCrLf.size());  // without the closing CR LF
  EXPECT_NE(report.find(X(8) + "T: " + "  2.00" + X(2) + "W: "),
            std::string::npos);
  EXPECT_NE(report.find(X(2) + "   .044" + X(3) + "(mm)"), std::string::npos);
  EXPECT_NE(report.find(X(2) + "  1.956" + X(3) + "(mm)"), std::string::npos);

  for (const char* print : {"1", "2"}) {
    const bool printing = std::string_view(print) == "1";
    std::string first_report;  // the printer's bytes after the first report
    CoatedScript script;
    script.start();
    script.calculation(print, zpk80_answers("DECK"));
    if (printing) {
      script.printed_report(kZpk80Deck);
      first_report = script.printer();
    } else {
      script.screen_report(kZpk80Deck);
    }
    script.follow_up_box();
    script.follow_up("1");
    script.new_thickness("2.0");
    if (printing) {
      script.printed_report({});
    } else {
      script.screen_report(report);
    }
    script.follow_up_box();
    script.follow_up("3");
    script.end();

    const Outcome run = run_deckprop(script.input());
    EXPECT_EQ(run.status, 0) << print;
    EXPECT_EQ(run.err, "") << print;
    EXPECT_TRUE(same_stream(run.out, script.screen())) << print;
    EXPECT_EQ(occurrences(run.out, kGradePrompt.substr(1)), 1u) << print;
    if (printing) {
      // The second report's first heading ends the first report's last
      // line: CR LF CR LF.
      const std::size_t n = std::min(first_report.size(), run.printer.size());
      EXPECT_TRUE(same_stream(run.printer.substr(0, n), first_report));
      EXPECT_TRUE(
          same_stream(run.printer.substr(n), kCrLf + fresh_run.printer));
    } else {
      EXPECT_EQ(run.printer, "");
    }
  }
}

// Answer 2 starts again with the title box and asks everything; a screen
// report after a printed one goes to the screen, and the printer gets
// nothing more.
TEST(CoatedE2eTest, NextCalculationAsksEverythingAgain) {
  CoatedScript script;
  script.start();
  script.calculation("1", zpk80_answers("DECK"));
  script.printed_report(kZpk80Deck);
  script.follow_up_box();
  script.follow_up("2");
  script.calculation("2", zpk80_answers("KEYS"));
  script.screen_report(kZpk80Keys);
  script.follow_up_box();
  script.follow_up("3");
  script.end();

  const Outcome run = run_deckprop(script.input());
  EXPECT_TRUE(same_stream(run.out, script.screen()));
  EXPECT_TRUE(same_stream(run.printer, script.printer()));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(occurrences(run.out, kCoatedTitleBox.begin()[2]), 2u);
}

// Rejected answers are asked again with no message, except the grade; the
// title box is not repeated, and a rejected follow-up answer repeats only
// the prompt.
TEST(CoatedE2eTest, RejectedAnswersAreAskedAgain) {
  CoatedScript script;
  script.start();
  script.title();
  for (const char* rejected : {"0", "3", "-1", "  2"}) {
    script.print_choice(rejected);
  }
  script.print_choice("2");
  script.name("SAMPLE DECK 75");
  for (const char* rejected : {"deck", "KEY", " DECK", ""}) {
    script.kind(rejected);
  }
  script.kind("DECKS");  // judged by its first four bytes
  script.dimensions(zpk80_answers("DECK").dimensions);
  for (const char* rejected : {"ZPK90", "zpk80", " ZPK80", ""}) {
    script.grade(rejected);
    script.wrong_grade();
  }
  script.grade("ZPK80");
  script.screen_report(kZpk80Deck);
  script.follow_up_box();
  for (const char* rejected : {"0", "4", "-1", ""}) {
    script.follow_up(rejected);
  }
  script.follow_up("3");
  script.end();

  const Outcome run = run_deckprop(script.input());
  EXPECT_TRUE(same_stream(run.out, script.screen()));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);

  // Spelled out: a rejected print answer, the question on the prompt's line;
  // a rejected grade, an empty record, the message, an empty record and the
  // prompt; a rejected follow-up answer, the whole prompt record again.
  const std::string print_prompt(kPrintPrompt.substr(1));
  EXPECT_NE(run.out.find(print_prompt + " " + std::string(kPrintQuestion) +
                         kCrLf + print_prompt),
            std::string::npos);
  const std::string grade_prompt(kGradePrompt.substr(1));
  EXPECT_NE(run.out.find(grade_prompt + " " + kCrLf + std::string(kWrongGrade) +
                         kCrLf + kCrLf + grade_prompt),
            std::string::npos);
  EXPECT_NE(run.out.find(std::string(kFollowUpPrompt.substr(1)) +
                         std::string(kFollowUpPrompt)),
            std::string::npos);
}

// Each grade of the table gives its allowance; the grade field takes six
// bytes, so what follows them does not count.  The figures of the nominal
// profile (the developed length, the angles, the widths and the grooves)
// are those of the worked case whatever the grade.
TEST(CoatedE2eTest, GradeAnswers) {
  struct Case {
    const char* answer;
    const char* Teq;  // F7.3
    const char* T1;   // 1.2 - Teq
    const char* H1;   // 75 - Teq
  };
  const Case cases[] = {
      {"ZPK00", "   .000", "  1.200", " 75.000"},
      {"ZPK40", "   .022", "  1.178", " 74.978"},
      {"ZPK60", "   .033", "  1.167", " 74.967"},
      {"ZPK80 ", "   .044", "  1.156", " 74.956"},
      {"ZPK100", "   .056", "  1.144", " 74.944"},
      {"ZPK100X", "   .056", "  1.144", " 74.944"},
      {"ZPK120", "   .066", "  1.134", " 74.934"},
      {"ZPK200", "   .111", "  1.089", " 74.889"},
  };
  for (const Case& c : cases) {
    ReportFigures f = zpk80_figures(/*keys=*/false);
    f.Teq = c.Teq;
    f.T1 = c.T1;
    f.H1 = c.H1;
    for (std::string* figure :
         {&f.R1, &f.AL, &f.A0, &f.A0E, &f.CY0, &f.CY0E, &f.IX, &f.IXE, &f.ZX,
          &f.ZXE, &f.IXS, &f.IXSE, &f.ZXS, &f.ZXSE, &f.IXM, &f.IXME, &f.ZXM,
          &f.ZXME}) {
      open_figure(*figure);
    }
    ProfileAnswers answers = zpk80_answers("DECK");
    answers.grade = c.answer;
    CoatedScript script;
    script.start();
    script.calculation("1", answers);
    script.printed_report(coated_report(f));
    script.follow_up_box();
    script.follow_up("3");
    script.end();

    const Outcome run = run_deckprop(script.input());
    EXPECT_EQ(run.status, 0) << c.answer;
    EXPECT_EQ(run.out, script.screen()) << c.answer;
    EXPECT_TRUE(same_stream(run.printer, script.printer())) << c.answer;
  }
}

// A failure ends the program at once with its report on standard error.
// One in the section computation comes before the report unit is chosen,
// so no report record and no screen clear; one in the late width figures
// leaves the records before it.
TEST(CoatedE2eTest, FailuresEndTheProgram) {
  ProfileAnswers flat_deck = zpk80_answers("DECK");
  flat_deck.dimensions[2] = "0";
  ProfileAnswers flat_square = flat_deck;
  flat_square.dimensions[5] = "118";
  ProfileAnswers thick = zpk80_answers("DECK");
  thick.dimensions[0] = "100";
  ProfileAnswers tall = zpk80_answers("DECK");
  tall.dimensions[2] = "1E30";
  // 2 H t beyond H H + C C: the square root of the general per-sheet width
  // has no value.
  const ProfileAnswers shallow_deck = {
      "SHALLOW",
      "DECK",
      {"6", "600", "10", "200", "58", "58", "20", "25"},
      "ZPK80"};
  ProfileAnswers shallow_keys = shallow_deck;
  shallow_keys.kind = "KEYS";

  // Its report: what follows from the answers alone is checked, the other
  // figures are left open.
  auto shallow_report = [](bool keys) {
    ReportFigures f = open_figures(keys);
    f.name = "SHALLOW             ";
    f.T = "  6.00";
    f.W = " 600.00";
    f.H = " 10.00";
    f.B0 = " 200.00";
    f.B1 = " 58.00";
    f.B2 = "  58.00";
    f.F0 = " 20.00";
    f.D = " 25.00";
    f.Teq = "   .044";
    f.T1 = "  5.956";
    f.R1 = "  6.022";
    f.H1 = "  9.956";
    f.ALPHA = "  .00000";  // the webs stand upright
    return records_through(coated_report(f),
                           keys ? kWidthPerSheet : kWidthPerW);
  };

  // How the dialogue reaches the failure.
  enum Flow {
    kGradeAnswered,  // the computation after the grade
    kInputEnds,      // no answer at the grade prompt
    kRecomputed,     // the worked profile reported, then a new thickness
  };
  struct Case {
    const char* what;
    const char* print;
    ProfileAnswers answers;  // kRecomputed: only the thickness is used
    Flow flow;
    Records written;  // report records before the failure
    std::string err;
    int status;
  };
  const std::string divide_by_0 =
      math_report("M6103", "floating-point error: divide by 0");
  const std::string invalid =
      math_report("M6101", "floating-point error: invalid");
  const std::string overflow =
      math_report("M6104", "floating-point error: overflow");
  const std::string asin_domain = math_report("M6201", "asin: DOMAIN error");
  const std::string sqrt_domain = math_report("M6201", "sqrt: DOMAIN error");
  const std::string eof = read_report("F6501", "end of file encountered");
  // clang-format off
  const Case cases[] = {
      {"H 0, B1 not B2",              "1", flat_deck,    kGradeAnswered, {}, divide_by_0, 131},
      {"H 0, B1 = B2",                "2", flat_square,  kGradeAnswered, {}, invalid, 129},
      {"t beyond the arcsine",        "2", thick,        kGradeAnswered, {}, asin_domain, 1},
      {"H 1E30",                      "2", tall,         kGradeAnswered, {}, overflow, 132},
      {"shallow DECK on the screen",  "2", shallow_deck, kGradeAnswered, shallow_report(false), sqrt_domain, 1},
      {"shallow KEYS on the printer", "1", shallow_keys, kGradeAnswered, shallow_report(true), sqrt_domain, 1},
      {"end of input at the grade",   "2", zpk80_answers("DECK"), kInputEnds, {}, eof, 1},
      // The printer's line, still open from the first report, is closed.
      {"recomputed t beyond the arcsine", "1", thick, kRecomputed, {}, asin_domain, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    const bool printing = std::string_view(c.print) == "1";
    CoatedScript script;
    script.start();
    if (c.flow == kRecomputed) {
      script.calculation(c.print, zpk80_answers("DECK"));
      if (printing) {
        script.printed_report(kZpk80Deck);
      } else {
        script.screen_report(kZpk80Deck);
      }
      script.follow_up_box();
      script.follow_up("1");
      script.new_thickness(c.answers.dimensions[0]);
    } else {
      script.title();
      script.print_choice(c.print);
      script.name(c.answers.name);
      script.kind(c.answers.kind);
      script.dimensions(c.answers.dimensions);
      if (c.flow == kInputEnds) {
        script.grade_prompt();
      } else {
        script.grade(c.answers.grade);
      }
    }
    if (!c.written.empty()) script.report_cut_short(printing, c.written);
    script.end();

    const Outcome run = run_deckprop(script.input());
    EXPECT_TRUE(same_stream(run.out, script.screen())) << c.what;
    EXPECT_TRUE(same_stream(run.printer, script.printer())) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.status, c.status) << c.what;
  }
}

// On a terminal the reads act on the console's line: each answer stands
// right behind its prompt, its Enter moves to a fresh line, and the next
// output starts there with no CR LF of its own.
TEST(CoatedTerminalTest, ScreenCalculation) {
  CoatedScript script(Keyboard::kTerminal);
  script.start();
  script.calculation("2", zpk80_answers("DECK"));
  script.screen_report(kZpk80Deck);
  script.follow_up_box();
  script.follow_up("3");
  script.end();

  TerminalRun term;
  for (const CoatedScript::Typed& typed : script.typed()) {
    ASSERT_TRUE(term.wait_for(typed.tail))
        << "waiting before \"" << typed.line << "\"\n"
        << escaped(term.output().substr(
               term.output().size() -
               std::min<std::size_t>(term.output().size(), 200)));
    term.type(typed.line + "\n");
  }
  EXPECT_EQ(term.finish(), 0);
  EXPECT_TRUE(same_stream(term.output(), script.screen()));

  // Spelled out: the print answer, the empty record (nothing on a fresh
  // line) and the name prompt, which ends the empty line.
  EXPECT_NE(term.output().find(std::string(kPrintPrompt.substr(1)) + "2\n" +
                               kCrLf + std::string(kNamePrompt.substr(1))),
            std::string::npos);
  // The last answer ends the program with nothing after its echo.
  EXPECT_TRUE(
      term.output().ends_with(std::string(kFollowUpPrompt.substr(1)) + "3\n"));
}

}  // namespace
}  // namespace e2e::coated
