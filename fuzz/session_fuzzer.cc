// Fuzzes whole sessions: the input is an answer script for the program,
// which runs as a child process per input, built by GCC with the address and
// undefined-behaviour sanitizers (the asan preset; its path is compiled in
// and can be overridden by DECKPROP_FUZZ_PROGRAM).  The program's texts need
// GCC's code page 932 execution character set, so clang cannot build it into
// this process.
//
// Coverage guidance does not reach into the child: libFuzzer sees only this
// harness.  What steers the mutations instead is a few features of each run
// folded into libFuzzer's extra counters: how the program ended, how many
// screen clears and page ejects it wrote and whether the printer was used.
//
// Input: byte 0 picks the run, the rest is the script.
//   bit 0: main menu answer 1 (steel deck) or 2 (coated deck);
//   bit 1: standard input a regular file (0) or a pipe (1);
//   bit 2: DECKPROP_CONSOLE sjis (0) or utf-8 (1);
//   bit 3: DECKPROP_PRINTER_ENCODING sjis (0) or utf-8 (1).
// Standard input is a blank line for the pause, the menu answer and the
// script.  The printer is a file in a scratch directory.
//
// The pause runs any other line through /bin/sh, so a script can run shell
// commands.  The child runs in a scratch directory, with PATH naming an
// empty directory (only the shell's builtins are found), in a process group
// of its own that is killed after every run, and with a limit on file sizes.
// A pause command runs in a process group of its own and may leave a job
// running in the background ("x &"), which can write after the program's
// last byte.  This process is a child subreaper: whatever a run's commands
// leave behind becomes its child, and is killed and reaped before the next
// run.  A run that left anything behind is checked only for how it ended
// (the first two checks below), since its outputs are not the program's
// alone.
//
// Checked for every run:
//   - the program ends by itself within a few seconds, with status 0, 1,
//     129, 131 or 132, and not by a signal;
//   - standard error holds no sanitizer report; after status 0 it holds no
//     failure report, and otherwise it ends with exactly one, CR LF
//     "run-time error " code, two lines, CR LF, whose code goes with the
//     status: M6101 with 129, M6103 with 131, M6104 with 132, an F6nnn code
//     or M6201 with 1 (whatever stands before it was written by commands run
//     at the pause);
//   - standard output ends on a record boundary.  Input is not a terminal,
//     so reading never ends the console line: the first screen clear opens
//     it, every later record is written after its advance, and the end of
//     the program closes the open line with CR LF.  So standard output
//     begins with ESC [ 2 J (with sjis, followed at once by the CR LF CR LF
//     of the title's first record), and ends with CR LF; after status 0 the
//     dialogue's last act was the follow-up read after its prompt, so that
//     CR LF closes a line that holds text.  Line ends come only from
//     advances, the pause text and the closing, and no record text holds a
//     CR or an LF (a deck name stops at them): every LF follows a CR, and
//     every CR is followed by LF or ends a page eject CR LF FF BS SP CR.
//     What a command run at the pause writes, between the pause text and
//     the screen clear after it, is left out of this check;
//   - the printer file is empty, or it begins with the CR LF of a report's
//     first advance ('0' or '1' with no line open) and ends with the CR LF
//     that closes its line, with the same line ends.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "byte_strings.h"
#include "child_files.h"

namespace {

using fuzz_child::kFileLimit;
using fuzz_child::now_ms;
using fuzz_child::program_path;
using fuzz_child::read_all;
using fuzz_child::write_file;

constexpr int kTimeoutMs = 4000;          // a run longer than this hangs
constexpr std::size_t kShownBytes = 400;  // output shown on a failure

// Features of a run, for libFuzzer to keep inputs that reach new ones.
__attribute__((section("__libfuzzer_extra_counters")))
std::uint8_t run_features[16 * 16 + 16 * 8 + 16 * 2];

std::string scratch;  // this process's scratch directory

std::string tail(std::string_view bytes) {
  return printable(
      bytes.substr(bytes.size() - std::min(bytes.size(), kShownBytes)));
}

int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  (void)remove(path);
  return 0;
}

void remove_tree(const std::string& path) {
  nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

[[noreturn]] void fatal(const std::string& what) {
  (void)std::fprintf(stderr, "session_fuzzer: %s\n", what.c_str());
  std::abort();
}

struct Run {
  int status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;
  bool timed_out = false;
  bool left_processes = false;  // a pause command left something running
  std::string out;
  std::string err;
  std::string printer;
};

// Sends SIGKILL to every child of this process: it has no children of its
// own between runs, so these are what a run's commands left behind.
void kill_children() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return;
  const pid_t self = getpid();
  while (const struct dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const std::string stat =
        read_all("/proc/" + std::string(entry->d_name) + "/stat");
    // "pid (name) state ppid ...": the name may hold anything but ')'.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    long parent = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + name_end + 1, " %c %ld", &state, &parent) ==
            2 &&
        parent == self) {
      kill(static_cast<pid_t>(pid), SIGKILL);
    }
  }
  closedir(proc);
}

// Kills and reaps whatever the run's commands left running (orphans come to
// this subreaper), until no child is left; whether there was any.
bool reap_left_processes() {
  bool left = false;
  for (int round = 0; round < 1000; ++round) {
    int status = 0;
    const pid_t done = waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      left = true;
      continue;
    }
    if (done < 0) break;  // no child at all
    left = true;
    kill_children();
    const struct timespec pause = {0, 200L * 1000};
    nanosleep(&pause, nullptr);
  }
  return left;
}

Run run_program(std::string_view script, bool piped, bool utf8_console,
                bool utf8_printer) {
  const std::string cwd = scratch + "/cwd";
  const std::string empty_bin = scratch + "/bin";
  const std::string in_path = scratch + "/stdin";
  const std::string out_path = scratch + "/stdout";
  const std::string err_path = scratch + "/stderr";
  const std::string printer_path = scratch + "/printer.prn";
  remove_tree(cwd);
  if (mkdir(cwd.c_str(), 0700) != 0) fatal("cannot make " + cwd);
  unlink(printer_path.c_str());
  if (!piped && !write_file(in_path, script)) fatal("cannot write " + in_path);

  // Everything the child needs is made before fork: after it, only calls
  // that are safe in a child of a threaded process.
  std::vector<std::string> env = {
      "PATH=" + empty_bin,
      "HOME=" + cwd,
      "LC_ALL=C",
      "DECKPROP_PRINTER=" + printer_path,
      std::string("DECKPROP_CONSOLE=") + (utf8_console ? "utf-8" : "sjis"),
      std::string("DECKPROP_PRINTER_ENCODING=") +
          (utf8_printer ? "utf-8" : "sjis"),
      fuzz_child::kAsanOptions,
      fuzz_child::kUbsanOptions,
  };
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* program = program_path();
  char name[] = "deckprop";
  char* argv[] = {name, nullptr};

  int pipe_fds[2] = {-1, -1};
  if (piped && pipe2(pipe_fds, O_CLOEXEC) != 0) fatal("pipe2 failed");

  const pid_t child = fork();
  if (child < 0) fatal("fork failed");
  if (child == 0) {
    setpgid(0, 0);
    const int in = piped ? pipe_fds[0] : open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(125);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const int fd : {in, out, err}) {
      if (fd > STDERR_FILENO) close(fd);
    }
    if (chdir(cwd.c_str()) != 0) _exit(125);
    const struct rlimit files = {kFileLimit, kFileLimit};
    setrlimit(RLIMIT_FSIZE, &files);
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    execve(program, argv, envp.data());
    _exit(126);
  }
  setpgid(child, child);  // either side may get there first

  Run run;
  std::size_t fed = 0;
  int feed = -1;
  if (piped) {
    close(pipe_fds[0]);
    feed = pipe_fds[1];
    fcntl(feed, F_SETFL, O_NONBLOCK);
  }
  const std::uint64_t deadline = now_ms() + kTimeoutMs;
  int wait_status = 0;
  for (;;) {
    if (feed >= 0) {
      // The script goes in as the program takes it; a program that ends
      // early leaves the rest unread.
      while (fed < script.size()) {
        const ssize_t put =
            write(feed, script.data() + fed, script.size() - fed);
        if (put <= 0) break;
        fed += static_cast<std::size_t>(put);
      }
      if (fed == script.size() || (errno != EAGAIN && errno != EINTR)) {
        close(feed);
        feed = -1;
      }
    }
    const pid_t done = waitpid(child, &wait_status, WNOHANG);
    if (done == child) break;
    if (now_ms() > deadline) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      waitpid(child, &wait_status, 0);
      run.timed_out = true;
      break;
    }
    const struct timespec pause = {0, 500L * 1000};
    nanosleep(&pause, nullptr);
  }
  if (feed >= 0) close(feed);
  kill(-child, SIGKILL);  // whatever is left in the program's group
  run.left_processes = reap_left_processes();

  if (!run.timed_out) {
    if (WIFEXITED(wait_status)) {
      run.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
      run.signal = WTERMSIG(wait_status);
    }
  }
  run.out = read_all(out_path);
  run.err = read_all(err_path);
  run.printer = read_all(printer_path);
  return run;
}

// Every LF follows a CR; every CR is followed by LF or ends a page eject
// CR LF FF BS SP CR.  Returns what is wrong, or "".
std::string check_line_ends(std::string_view bytes) {
  constexpr std::string_view kPageEject = "\r\n\f\b \r";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      return "an LF without CR at byte " + std::to_string(i);
    }
    if (bytes[i] == '\r') {
      const bool crlf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
      const bool eject = i + 1 >= kPageEject.size() &&
                         bytes.substr(i + 1 - kPageEject.size(),
                                      kPageEject.size()) == kPageEject;
      if (!crlf && !eject)
        return "a CR without LF at byte " + std::to_string(i);
    }
  }
  return "";
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

constexpr std::string_view kReportStart = "\r\nrun-time error ";

// The failure report's code: the five bytes after "run-time error " in the
// last report, which ends standard error (a command run at the pause may
// have written there before it).
std::string report_code(std::string_view err) {
  const std::size_t at = err.rfind(kReportStart);
  if (at == std::string_view::npos) return "";
  return std::string(err.substr(at + kReportStart.size(), 5));
}

// Standard output without what commands run at the pause wrote: the bytes
// between the pause text and the screen clear that follows it, preceded by
// CR LF because the pause leaves the line open.  Without a clear, the read
// at the pause failed, and no command ran.
std::string without_command_output(std::string_view out) {
  constexpr std::string_view kPause =
      "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";
  constexpr std::string_view kClear = "\r\n\x1b[2J";
  std::string kept;
  std::size_t from = 0;
  for (;;) {
    const std::size_t pause = out.find(kPause, from);
    if (pause == std::string_view::npos) break;
    const std::size_t end = pause + kPause.size();
    const std::size_t clear = out.find(kClear, end);
    if (clear == std::string_view::npos) break;  // the pause's read failed
    kept.append(out.substr(from, end - from));
    from = clear;
  }
  kept.append(out.substr(from));
  return kept;
}

// The outcomes counted as features: 0 for status 0, then the codes.
int outcome_index(const Run& run, const std::string& code) {
  static constexpr const char* kCodes[] = {
      "F6101", "F6100", "F6302", "F6303", "F6102", "F6103", "F6104", "F6500",
      "F6501", "F6421", "F6422", "M6101", "M6103", "M6104", "M6201"};
  if (run.status == 0) return 0;
  for (int i = 0; i < 15; ++i) {
    if (code == kCodes[i]) return i + 1;
  }
  return 0;
}

// What is wrong with the run, or "".
std::string check(const Run& run, bool utf8_console) {
  if (run.timed_out)
    return "no end within " + std::to_string(kTimeoutMs) + " ms";
  if (run.signal != 0) return "ended by signal " + std::to_string(run.signal);
  for (const char* report : {"Sanitizer", "runtime error:"}) {
    if (run.err.find(report) != std::string::npos) {
      return std::string("a sanitizer report (\"") + report + "\")";
    }
  }
  if (run.left_processes) {
    const int s = run.status;
    if (s == 0 || s == 1 || s == 129 || s == 131 || s == 132) return "";
    return "exit status " + std::to_string(s);
  }
  const std::string code = report_code(run.err);
  switch (run.status) {
    case 0:
      if (!code.empty()) return "a failure report, but status 0";
      break;
    case 1:
      if (code.size() != 5 || (code[0] != 'F' && code != "M6201")) {
        return "status 1 without an F6nnn or M6201 report";
      }
      break;
    case 129:
    case 131:
    case 132:
      // 128 + the last two digits of the code.
      if (code != (run.status == 129   ? "M6101"
                   : run.status == 131 ? "M6103"
                                       : "M6104")) {
        return "status " + std::to_string(run.status) +
               " without the matching M61nn report";
      }
      break;
    case 125:
    case 126:
      return "the program could not be started: " + std::string(program_path());
    default:
      return "exit status " + std::to_string(run.status);
  }
  if (run.status != 0) {
    if (occurrences(run.err, kReportStart) != 1)
      return "not exactly one report";
    const std::string_view report =
        std::string_view(run.err).substr(run.err.rfind(kReportStart));
    if (occurrences(report, "\r\n") != 3 || !ends_with(report, "\r\n")) {
      return "the report is not two lines after CR LF, ending the output";
    }
  }

  const std::string own_output = without_command_output(run.out);
  const std::string_view out = own_output;
  if (utf8_console) {
    const std::size_t first = out.find("\r\n\r\n");
    if (out.substr(0, 1) != "\x1b" || first == std::string_view::npos ||
        out.substr(0, first).find("\x1b[2J") == std::string_view::npos) {
      return "standard output does not begin with the screen clear";
    }
  } else if (out.substr(0, 8) != "\x1b[2J\r\n\r\n") {
    return "standard output does not begin with ESC [ 2 J CR LF CR LF";
  }
  if (!ends_with(out, "\r\n")) return "standard output does not end with CR LF";
  if (run.status == 0 && ends_with(out, "\n\r\n")) {
    return "status 0, but the closed line holds no prompt";
  }
  std::string wrong = check_line_ends(out);
  if (!wrong.empty()) return "standard output: " + wrong;
  if (!run.printer.empty()) {
    if (run.printer.substr(0, 2) != "\r\n" || !ends_with(run.printer, "\r\n")) {
      return "the printer output does not begin and end with CR LF";
    }
    wrong = check_line_ends(run.printer);
    if (!wrong.empty()) return "printer output: " + wrong;
  }
  return "";
}

void count_features(const Run& run, bool printer_used) {
  const int outcome = outcome_index(run, report_code(run.err));
  const std::size_t clears =
      std::min<std::size_t>(occurrences(run.out, "\x1b[2J"), 15);
  const std::size_t ejects = std::min<std::size_t>(
      occurrences(run.out, "\f") + occurrences(run.printer, "\f"), 7);
  const std::size_t o = static_cast<std::size_t>(outcome);
  run_features[o * 16 + clears] = 1;
  run_features[256 + o * 8 + ejects] = 1;
  run_features[384 + o * 2 + (printer_used ? 1 : 0)] = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)signal(SIGPIPE, SIG_IGN);
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) fatal("cannot become a subreaper");
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
      "/deckprop-session-fuzzer.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    fatal("cannot make a scratch directory");
  scratch = pattern;
  if (mkdir((scratch + "/bin").c_str(), 0700) != 0) fatal("cannot make bin");
  if (access(program_path(), X_OK) != 0) {
    fatal(std::string("no program at ") + program_path() +
          " (build the asan preset, or set DECKPROP_FUZZ_PROGRAM)");
  }
  (void)std::atexit([] { remove_tree(scratch); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const bool coated = (data[0] & 1) != 0;
  const bool piped = (data[0] & 2) != 0;
  const bool utf8_console = (data[0] & 4) != 0;
  const bool utf8_printer = (data[0] & 8) != 0;
  std::string script = coated ? "\n2\n" : "\n1\n";
  script.append(reinterpret_cast<const char*>(data) + 1, size - 1);

  const Run run = run_program(script, piped, utf8_console, utf8_printer);
  count_features(run, !run.printer.empty());
  const std::string wrong = check(run, utf8_console);
  if (!wrong.empty()) {
    (void)std::fprintf(
        stderr,
        "session_fuzzer: %s\n"
        "  run: menu %d, stdin %s, console %s, printer %s\n"
        "  script: \"%s\"\n  status %d, signal %d\n"
        "  stderr: \"%s\"\n  stdout ends: \"%s\"\n"
        "  printer ends: \"%s\"\n",
        wrong.c_str(), coated ? 2 : 1, piped ? "a pipe" : "a file",
        utf8_console ? "utf-8" : "sjis", utf8_printer ? "utf-8" : "sjis",
        printable(script).c_str(), run.status, run.signal,
        printable(run.err).c_str(), tail(run.out).c_str(),
        tail(run.printer).c_str());
    std::abort();
  }
  return 0;
}
