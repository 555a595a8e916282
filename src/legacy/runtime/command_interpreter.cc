#include "legacy/runtime/command_interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "legacy/runtime/ending_signals.h"

namespace runtime {
namespace {

// The terminal whose foreground the program is, or -1: the command gets it
// while it runs, so that Ctrl-C and the terminal's reads reach it.
int foreground_terminal() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::isatty(fd) != 0 && ::tcgetpgrp(fd) == ::getpgrp()) return fd;
  }
  return -1;
}

// Gives the terminal to `group`; a program outside the foreground would be
// stopped by SIGTTOU for asking, so the signal is held off meanwhile.
void give_terminal(int terminal, pid_t group) {
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  (void)sigprocmask(SIG_BLOCK, &ttou, &before);
  (void)::tcsetpgrp(terminal, group);
  (void)sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Takes the terminal back with the modes it had before the command.
void take_terminal_back(int terminal, const struct termios* modes) {
  give_terminal(terminal, ::getpgrp());
  if (modes == nullptr) return;
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  (void)sigprocmask(SIG_BLOCK, &ttou, &before);
  (void)::tcsetattr(terminal, TCSADRAIN, modes);
  (void)sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Waits for the command to end.  A command stopped from the terminal
// (Ctrl-Z) stops the program too, as a job of the user's shell; when the
// program is continued, so is the command.
void wait_for_command(pid_t child, int terminal, const struct termios* modes) {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WUNTRACED);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 || !WIFSTOPPED(status)) return;
    if (terminal >= 0) take_terminal_back(terminal, modes);
    (void)::kill(::getpid(), SIGTSTP);  // returns when continued
    if (terminal >= 0) give_terminal(terminal, child);
    (void)::kill(-child, SIGCONT);
  }
}

}  // namespace

void run_command(const std::string& command, CommandInput input) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  const int terminal = foreground_terminal();
  struct termios modes {};
  const bool have_modes = terminal >= 0 && ::tcgetattr(terminal, &modes) == 0;

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF |
                                            POSIX_SPAWN_SETPGROUP |
                                            POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input == CommandInput::kNull) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                     O_RDONLY, 0);
  }
  if (terminal >= 0) {
    posix_spawn_file_actions_addtcsetpgrp_np(&actions, terminal);
  }

  char sh[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, const_cast<char*>(command.c_str()), nullptr};
  pid_t child = -1;
  // SIGTERM and SIGHUP wait while the command starts, so that neither can
  // end the program between the start and the forwarding to the command's
  // group; the command gets the mask the program had.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  (void)sigprocmask(SIG_BLOCK, &ending, &before);
  posix_spawnattr_setsigmask(&attributes, &before);
  const bool started =
      posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ) == 0;
  if (started) forward_ending_signals_to(child);
  (void)sigprocmask(SIG_SETMASK, &before, nullptr);
  if (started) {
    wait_for_command(child, terminal, have_modes ? &modes : nullptr);
    forward_ending_signals_to(0);
    if (terminal >= 0)
      take_terminal_back(terminal, have_modes ? &modes : nullptr);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  end_if_signalled();
}

}  // namespace runtime
