#include "legacy/runtime/ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include "legacy/runtime/output_unit.h"

namespace runtime {
namespace {

// A handler reaches the program's state only through variables of its own:
// the held output and the end after a refused write, set once before the
// handlers are, and the running pause command's process group and the
// signal passed on to it.
OutputGroup* held_output = nullptr;
RefusalEnd refusal_end = nullptr;
volatile sig_atomic_t command_group = 0;
volatile sig_atomic_t forwarded_signal = 0;

[[noreturn]] void end_by(int signal_number) {
  if (held_output != nullptr) {
    const WriteRefusal refused = held_output->pass_on_at_signal();
    if (refused.code != IoCode::kNone && refusal_end != nullptr) {
      refusal_end(refused);
    }
  }
  (void)signal(signal_number, SIG_DFL);
  (void)raise(signal_number);
  // Outside a handler the raised signal has ended the program already;
  // inside one it is blocked until unblocked here, which delivers it.
  sigset_t pending;
  sigemptyset(&pending);
  sigaddset(&pending, signal_number);
  (void)sigprocmask(SIG_UNBLOCK, &pending, nullptr);
  _exit(128 + signal_number);
}

void end_by_signal(int signal_number) {
  if (command_group > 0) {
    forwarded_signal = signal_number;
    (void)kill(-static_cast<pid_t>(command_group), signal_number);
    return;
  }
  end_by(signal_number);
}

}  // namespace

void pass_on_output_at_ending_signals(OutputGroup& held, RefusalEnd refused) {
  held_output = &held;
  refusal_end = refused;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction inherited {};
    if (sigaction(s, nullptr, &inherited) == 0 &&
        inherited.sa_handler == SIG_IGN) {
      continue;
    }
    (void)signal(s, &end_by_signal);
  }
}

void forward_ending_signals_to(pid_t group) {
  command_group = static_cast<sig_atomic_t>(group);
}

void end_if_signalled() {
  if (forwarded_signal != 0) end_by(forwarded_signal);
}

}  // namespace runtime
