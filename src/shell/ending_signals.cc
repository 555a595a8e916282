#include "shell/ending_signals.h"

#include <signal.h>

#include "dialogue/output_unit.h"

namespace shell {
namespace {

void end_by_signal(int signal_number) {
  dialogue::flush_held_output();
  (void)signal(signal_number, SIG_DFL);
  (void)raise(signal_number);
}

}  // namespace

void pass_on_output_at_ending_signals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) (void)signal(s, &end_by_signal);
}

}  // namespace shell
