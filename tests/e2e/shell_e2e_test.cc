// The shell of the built program: title, pause, main menu, stop and the
// failure reports, with input from a file, a pipe and a terminal.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

// Everything up to and including the first menu prompt, input redirected.
std::string up_to_menu_prompt() {
  return title_screen() + pause_text() + main_menu_screen() +
         prompt_on_open_line(kMenuPromptRecord);
}

std::string io_report(const std::string& code, const std::string& statement,
                      const std::string& unit, const std::string& message) {
  return "\r\nrun-time error " + code + ": " + statement + "(" + unit +
         ")\r\n- " + message + "\r\n";
}

TEST(ShellTest, StopFromAFile) {
  const Outcome run = run_deckprop("\n3\n");
  // Redirected reads leave the prompt's line open: the stop text gets CR LF
  // before it, and closing the console ends the line after it.
  EXPECT_EQ(run.out, up_to_menu_prompt() + kCrLf + kStopText + kCrLf + kCrLf);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(ShellTest, StopFromAPipeWrittenInPieces) {
  RunOptions options;
  options.input = InputKind::kPipe;
  options.pieces = {"\n", "0", "3", "\n"};  // "03" arrives in three pieces
  const Outcome run = run_deckprop("", options);
  EXPECT_EQ(run.out, up_to_menu_prompt() + kCrLf + kStopText + kCrLf + kCrLf);
  EXPECT_EQ(run.status, 0);
}

TEST(ShellTest, MenuAnswersThatStop) {
  for (const char* answer :
       {"3", "03", "+3", " 3", "3 and more", "3,1", "#3"}) {
    const Outcome run = run_deckprop(std::string("\n") + answer + "\n");
    EXPECT_EQ(run.status, 0) << answer;
    EXPECT_EQ(run.out, up_to_menu_prompt() + kCrLf + kStopText + kCrLf + kCrLf)
        << answer;
  }
}

TEST(ShellTest, RejectedMenuAnswersRepeatOnlyThePrompt) {
  // Each rejected answer writes the prompt again; with redirected input the
  // prompt's line is still continued, so the record goes on that line with
  // its carriage-control blank as text.
  const std::string rejected[] = {"", "0", "4", "13", "-1", "  1"};
  std::string input = "\n";
  std::string expected = up_to_menu_prompt();
  for (const std::string& answer : rejected) {
    input += answer + "\n";
    expected += kMenuPromptRecord;
  }
  input += "3\n";
  expected += kCrLf + kStopText + kCrLf + kCrLf;
  const Outcome run = run_deckprop(input);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.status, 0);
}

TEST(ShellTest, UnreadableMenuAnswers) {
  struct Case {
    const char* input;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"\na\n", "F6101", "invalid INTEGER"},
      {"\n1a\n", "F6101", "invalid INTEGER"},
      {"\n##\n", "F6302", "invalid INTEGER: second # in a based number"},
      {"\n1#\n", "F6303", "invalid INTEGER: base outside 2 to 36"},
      {"\n", "F6501", "end of file encountered"},
  };
  for (const Case& c : cases) {
    const Outcome run = run_deckprop(c.input);
    EXPECT_EQ(run.out, up_to_menu_prompt() + kCrLf) << c.input;
    EXPECT_EQ(run.err, io_report(c.code, "READ", "CON", c.message)) << c.input;
    EXPECT_EQ(run.status, 1) << c.input;
  }
}

// A line that ends with Ctrl-Z just before its line end ends the input; the
// driver types it only once the menu has asked, so it is a request of its
// own.  Standard error shares the pipe, after the records before it.
TEST(ShellTest, CtrlZLineAtTheMenu) {
  for (const char* line : {"\x1a\r\n", "1\x1a\r\n"}) {
    PipeRun run;
    ASSERT_TRUE(run.wait_for(pause_text()));
    run.type("\n");
    ASSERT_TRUE(run.wait_for(up_to_menu_prompt()));
    run.type(line);
    EXPECT_EQ(run.finish(), 1);
    EXPECT_EQ(run.output(),
              up_to_menu_prompt() +
                  io_report("F6501", "READ", "CON", "end of file encountered") +
                  kCrLf);
  }
}

TEST(ShellTest, EndOfInputAtThePause) {
  const Outcome run = run_deckprop("");
  EXPECT_EQ(run.out, title_screen() + pause_text() + kCrLf);
  EXPECT_EQ(run.err,
            io_report("F6501", "READ", "CON", "end of file encountered"));
  EXPECT_EQ(run.status, 1);
}

TEST(ShellTest, PauseRunsACommandBetweenTheScreens) {
  // The command's output comes after the pause text and before the clear.
  const Outcome run = run_deckprop("echo hello from sh  \t\n3\n");
  EXPECT_EQ(run.out, title_screen() + pause_text() + "hello from sh\n" +
                         main_menu_screen() +
                         prompt_on_open_line(kMenuPromptRecord) + kCrLf +
                         kStopText + kCrLf + kCrLf);
  EXPECT_EQ(run.status, 0);
}

TEST(ShellTest, PauseIgnoresAFailingCommand) {
  const Outcome run =
      run_deckprop("x\n3\n", {.env = {{"PATH", "/nonexistent"}}});
  EXPECT_EQ(run.out, up_to_menu_prompt() + kCrLf + kStopText + kCrLf + kCrLf);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err, "");  // the shell's own complaint; the program goes on
}

TEST(ShellTest, PauseBlankLineOfBlanksAndTabs) {
  const Outcome run = run_deckprop(" \t \r\n3\n");
  EXPECT_EQ(run.out, up_to_menu_prompt() + kCrLf + kStopText + kCrLf + kCrLf);
}

TEST(ShellTest, PauseCommandSeesTheProgramEnvironment) {
  const Outcome run = run_deckprop("printf %s \"$DECKPROP_TEST_WORD\"\n3\n",
                                   {.env = {{"DECKPROP_TEST_WORD", "kept"}}});
  EXPECT_EQ(run.out, title_screen() + pause_text() + "kept" +
                         main_menu_screen() +
                         prompt_on_open_line(kMenuPromptRecord) + kCrLf +
                         kStopText + kCrLf + kCrLf);
}

TEST(ShellTest, FullDiskEndsWithF6422) {
  const Outcome run = run_deckprop("\n3\n", {.out_path = "/dev/full"});
  EXPECT_EQ(run.err,
            io_report("F6422", "WRITE", "CON", "write failed: no space left"));
  EXPECT_EQ(run.status, 1);
}

TEST(ShellTest, ClosedPipeDoesNotStopTheProgram) {
  const Outcome run = run_deckprop("\n3\n", {.out_closed_pipe = true});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(ShellTest, StandardInputFromDevNull) {
  const Outcome run = run_deckprop("", {.in_path = "/dev/null"});
  EXPECT_EQ(run.out, title_screen() + pause_text() + kCrLf);
  EXPECT_EQ(run.err,
            io_report("F6501", "READ", "CON", "end of file encountered"));
  EXPECT_EQ(run.status, 1);
}

// On a terminal, reads act on the console line: the answer is typed on the
// prompt's line and the next output starts on the fresh line after it.
TEST(TerminalTest, StopAfterThePause) {
  TerminalRun term;
  ASSERT_TRUE(term.wait_for(pause_text()));
  term.type("\n");
  ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1)));
  term.type("0\n");  // rejected: the prompt again, no advance
  ASSERT_TRUE(term.wait_for("0\n" + kMenuPromptRecord.substr(1)));
  term.type("3\n");
  EXPECT_EQ(term.finish(), 0);
  EXPECT_EQ(term.output(),
            title_screen() + pause_text() + "\n" + main_menu_screen() +
                prompt_on_open_line(kMenuPromptRecord) + "0\n" +
                kMenuPromptRecord.substr(1) + "3\n" + kStopText + kCrLf);
}

TEST(TerminalTest, LetterAtTheMenuLeavesOneEmptyLine) {
  TerminalRun term;
  ASSERT_TRUE(term.wait_for(pause_text()));
  term.type("\n");
  ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1)));
  term.type("a\n");
  EXPECT_EQ(term.finish(), 1);
  EXPECT_TRUE(
      std::string_view(term.output())
          .ends_with("a\n" +
                     io_report("F6101", "READ", "CON", "invalid INTEGER") +
                     kCrLf));
}

TEST(TerminalTest, EndOfInputKey) {
  TerminalRun term;
  ASSERT_TRUE(term.wait_for(pause_text()));
  term.type("\x04");  // at the pause: a blank line
  ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1)));
  term.type("\x04");  // at the menu: the end of input
  EXPECT_EQ(term.finish(), 1);
  EXPECT_TRUE(std::string_view(term.output())
                  .ends_with(kMenuPromptRecord.substr(1) +
                             io_report("F6501", "READ", "CON",
                                       "end of file encountered") +
                             kCrLf));
}

// A typed line ends in one LF: a Ctrl-Z (typed as Ctrl-V Ctrl-Z) ends the
// input only just before it, and is a byte of the answer anywhere else.
TEST(TerminalTest, CtrlZInsideATypedLine) {
  struct Case {
    const char* typed;
    int status;
    std::string report;
  };
  const Case cases[] = {
      {"\x1a"
       "3\n",
       1, io_report("F6101", "READ", "CON", "invalid INTEGER")},
      {"3\x1a\n", 1,
       io_report("F6501", "READ", "CON", "end of file encountered")},
      {"\x1a\n", 1,
       io_report("F6501", "READ", "CON", "end of file encountered")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
    TerminalRun term;
    ASSERT_TRUE(term.wait_for(pause_text()));
    term.type("\n");
    ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1)));
    term.type(c.typed);
    EXPECT_EQ(term.finish(), c.status);
    EXPECT_TRUE(
        std::string_view(term.output()).ends_with(c.typed + c.report + kCrLf))
        << testing::PrintToString(
               term.output().substr(term.output().size() - 80));
  }
}

TEST(TerminalTest, ScreenLayout) {
  TerminalRun term(/*raw_output=*/false);
  ASSERT_TRUE(term.wait_for("command.\r\r\n"));
  {
    const Screen screen(term.output());
    EXPECT_EQ(screen.row(1), "");
    EXPECT_EQ(screen.row(2), "");
    int r = 3;
    for (std::string_view line : kTitleBox) {
      EXPECT_EQ(screen.row(r), " " + std::string(line)) << "row " << r;
      ++r;
    }
    EXPECT_EQ(screen.row(12), "");
    EXPECT_EQ(screen.row(13), kPauseText);
    EXPECT_EQ(screen.cursor_row(), 14);
    EXPECT_EQ(screen.cursor_column(), 1);
  }
  term.type("\n");
  ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1)));
  term.type("5\n");
  ASSERT_TRUE(term.wait_for("5\r\n" + kMenuPromptRecord.substr(1)));
  {
    const Screen screen(term.output());
    int r = 3;
    for (std::string_view line : kMainMenuBox) {
      EXPECT_EQ(screen.row(r), " " + std::string(line)) << "row " << r;
      ++r;
    }
    EXPECT_EQ(screen.row(8), "");
    EXPECT_EQ(screen.row(9), kMenuPromptRecord.substr(1) + "5");
    // The repeated prompt starts the row below the answer.
    EXPECT_EQ(screen.row(10), kMenuPromptRecord.substr(1).substr(0, 32 - 1));
    EXPECT_EQ(screen.cursor_row(), 10);
    EXPECT_EQ(screen.cursor_column(), 33);
  }
  term.type("3\n");
  EXPECT_EQ(term.finish(), 0);
}

}  // namespace
}  // namespace e2e
