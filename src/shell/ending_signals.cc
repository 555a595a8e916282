#include "shell/ending_signals.h"

#include <signal.h>

#include "dialogue/io_failure.h"
#include "dialogue/output_unit.h"
#include "shell/run_time_failure.h"

namespace shell {
namespace {

// The session a signal ends: a handler can reach the program's state only
// through a variable of its own, set once before the handlers are.
dialogue::Session* ending_session = nullptr;

void end_by_signal(int signal_number) {
  // A write refused while the held output is passed on ends the program
  // with its report, as anywhere else; the failure stays inside the
  // handler.
  try {
    dialogue::flush_held_output();
  } catch (const dialogue::IoFailure& f) {
    end_after_failure(*ending_session,
                      io_failure_report(f.code, f.statement, f.unit_name));
  }
  (void)signal(signal_number, SIG_DFL);
  (void)raise(signal_number);
}

}  // namespace

void pass_on_output_at_ending_signals(dialogue::Session& session) {
  ending_session = &session;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) (void)signal(s, &end_by_signal);
}

}  // namespace shell
