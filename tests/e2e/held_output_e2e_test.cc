// The program holds its output and passes it on in large requests; these
// runs show that nothing a user or a driving program can see changes: a
// prompt is out before the program waits for its answer, a failure report
// follows what was written before it, and a signal that ends the program
// loses nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

std::string up_to_menu_prompt() {
  return title_screen() + pause_text() + main_menu_screen() +
         prompt_on_open_line(kMenuPromptRecord);
}

// A driver that writes each answer only after it has seen its prompt would
// wait for ever if a prompt were held back.
TEST(HeldOutputTest, EachPromptIsOutBeforeTheProgramWaits) {
  PipeRun run;
  ASSERT_TRUE(run.wait_for(title_screen() + pause_text()));
  run.type("\n");
  ASSERT_TRUE(run.wait_for(up_to_menu_prompt()));
  run.type("0\n");
  ASSERT_TRUE(run.wait_for(up_to_menu_prompt() + kMenuPromptRecord));
  run.type("3\n");
  EXPECT_EQ(run.finish(), 0);
  EXPECT_EQ(run.output(), up_to_menu_prompt() + kMenuPromptRecord + kCrLf +
                              kStopText + kCrLf + kCrLf);
}

TEST(HeldOutputTest, FailureReportFollowsTheRecordsBeforeIt) {
  // Standard error and standard output are one pipe here.
  PipeRun run;
  ASSERT_TRUE(run.wait_for(pause_text()));
  run.type("\n");
  ASSERT_TRUE(run.wait_for(up_to_menu_prompt()));
  run.type("x\n");
  EXPECT_EQ(run.finish(), 1);
  EXPECT_EQ(run.output(), up_to_menu_prompt() +
                              "\r\nrun-time error F6101: READ(CON)\r\n"
                              "- invalid INTEGER\r\n" +
                              kCrLf);
}

// Ended by a signal while it waits for an answer: everything written is out
// and the signal's status is the program's.
TEST(HeldOutputTest, EndingSignalWhileWaiting) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    PipeRun run;
    ASSERT_TRUE(run.wait_for(pause_text()));
    run.type("\n");
    ASSERT_TRUE(run.wait_for(up_to_menu_prompt()));
    run.signal(signal_number);
    EXPECT_EQ(run.finish(), 128 + signal_number);
    EXPECT_EQ(run.output(), up_to_menu_prompt()) << signal_number;
  }
}

}  // namespace
}  // namespace e2e
