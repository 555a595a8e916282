// Commands run at the pause, as a user's shell would run them: what their
// standard input is, the signals that reach them and the program, and the
// terminal they leave behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

std::string up_to_menu_prompt() {
  return title_screen() + pause_text() + main_menu_screen() +
         prompt_on_open_line(kMenuPromptRecord);
}

// A redirected session's lines are the program's: a command that reads its
// standard input meets its end at once, and every line after it, however
// far past the program's first request, still answers the menu.
TEST(PauseCommandTest, CommandReadingStandardInputTakesNoAnswers) {
  std::string answers;
  std::string expected = up_to_menu_prompt();
  for (int i = 0; i < 100; ++i) {
    answers += "0\n";  // rejected: the prompt again
    expected += kMenuPromptRecord;
  }
  answers += "3\n";
  expected += kCrLf + kStopText + kCrLf + kCrLf;
  for (const char* command : {"cat >/dev/null", "read x", "read x; read y"}) {
    for (const InputKind kind : {InputKind::kFile, InputKind::kPipe}) {
      const Outcome run =
          run_deckprop(std::string(command) + "\n" + answers, {.input = kind});
      EXPECT_EQ(run.status, 0) << command;
      EXPECT_EQ(run.out, expected) << command;
      EXPECT_EQ(run.err, "") << command;
    }
  }
}

// A command line holding a NUL byte runs nothing, neither what comes
// before the NUL nor after it, and says so on standard error; the dialogue
// goes on as after any command.
TEST(PauseCommandTest, ACommandWithANulRunsNothing) {
  const std::string expected =
      up_to_menu_prompt() + kCrLf + kStopText + kCrLf + kCrLf;
  for (const InputKind kind : {InputKind::kFile, InputKind::kPipe}) {
    TempDir dir;
    const std::string before = dir.file("before");
    const std::string after = dir.file("after");
    const std::string command =
        "touch " + before + std::string(1, '\0') + "; touch " + after + " &";
    const Outcome run = run_deckprop(command + "\n3\n", {.input = kind});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err,
              "deckprop: the command holds a NUL byte: nothing of it is run\n");
    EXPECT_NE(::access(before.c_str(), F_OK), 0) << "the part before ran";
    EXPECT_NE(::access(after.c_str(), F_OK), 0) << "the part after ran";
  }
}

// Whether a process has ended (gone, or a zombie nobody has reaped yet).
bool process_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ||
         text[close + 2] == 'Z' || text[close + 2] == 'X';
}

// Waits up to two seconds for the file to hold a number; -1 when it does
// not.
pid_t read_pid_file(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(path);
    long pid = 0;
    if (in >> pid && pid > 0) return static_cast<pid_t>(pid);
    usleep(10 * 1000);
  }
  return -1;
}

// A signal that ends the program while a command runs at the pause ends
// the command's whole process group first: nothing is left running.
TEST(PauseCommandTest, EndingSignalEndsTheCommandFirst) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    const std::string pid_file = dir.file("pid");
    PipeRun run;
    ASSERT_TRUE(run.wait_for(pause_text()));
    run.type("sleep 30 & echo $! >" + pid_file + "; wait\n");
    const pid_t sleeper = read_pid_file(pid_file);
    ASSERT_GT(sleeper, 0);
    run.signal(signal_number);
    EXPECT_EQ(run.finish(), 128 + signal_number);
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
      ended = process_ended(sleeper);
      if (!ended) usleep(10 * 1000);
    }
    EXPECT_TRUE(ended) << "the command's child is still running";
    if (!ended) kill(sleeper, SIGKILL);
    // What was written before the signal reached the pipe.
    EXPECT_EQ(run.output(), title_screen() + pause_text());
  }
}

// Under nohup, or as a background job, the signals the program was started
// with ignored stay ignored.
TEST(PauseCommandTest, IgnoredSignalsStayIgnored) {
  for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    PipeRun run({}, {signal_number});
    ASSERT_TRUE(run.wait_for(pause_text()));
    run.signal(signal_number);
    run.type("\n");
    ASSERT_TRUE(run.wait_for(up_to_menu_prompt()));
    run.type("3\n");
    EXPECT_EQ(run.finish(), 0);
  }
  // Not ignored, the signal ends the program as it would by default.
  PipeRun run;
  ASSERT_TRUE(run.wait_for(pause_text()));
  run.signal(SIGHUP);
  EXPECT_EQ(run.finish(), 128 + SIGHUP);
}

// A command that changes the terminal's modes leaves them changed only for
// itself: the program's answers are still whole edited lines.
TEST(PauseCommandTest, TerminalModesAreRestoredAfterACommand) {
  for (const char* command : {"stty -icanon", "stty -echo -icanon min 1"}) {
    TerminalRun term;
    ASSERT_TRUE(term.wait_for(pause_text()));
    const unsigned before = term.local_modes();
    ASSERT_NE(before & ICANON, 0u);
    term.type(std::string(command) + "\n");
    ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1))) << command;
    EXPECT_EQ(term.local_modes(), before) << command;
    term.type("3\n");
    EXPECT_EQ(term.finish(), 0) << command;
  }
}

// On a terminal the command is the foreground: Ctrl-C ends the command,
// and the program, which ignores it meanwhile, goes on.
TEST(PauseCommandTest, CtrlCReachesTheCommandOnly) {
  TerminalRun term;
  ASSERT_TRUE(term.wait_for(pause_text()));
  term.type("echo started; exec sleep 30\n");
  ASSERT_TRUE(term.wait_for("started\n"));
  term.type("\x03");
  ASSERT_TRUE(term.wait_for(kMenuPromptRecord.substr(1), 5000));
  term.type("3\n");
  EXPECT_EQ(term.finish(), 0);
}

}  // namespace
}  // namespace e2e
