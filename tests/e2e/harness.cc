/*
 * Starts deckprop in a child process and hands back what it wrote. Two paths share
 * run_environment, exec_deckprop and decode_status: run_deckprop feeds the child, waits for its
 * end and reads the capture files back, while TerminalRun and PipeRun leave a live child whose pid
 * and descriptors DrivenRun then owns. On the second path output is collected only inside wait_for
 * and finish, both through drain, so a test alternates wait_for and type and ends with finish.
 * to_utf8 and Screen work on bytes alone and need no process.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The environment of a run: this process's, without deckprop's settings
// and the variables the run sets, plus the run's own.
std::vector<std::string> run_environment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    bool named = entry.starts_with("DECKPROP_");
    for (const auto& variable : extra) {
      // The "=" keeps a name from matching a longer one: PATH must not drop PATHEXT.
      named = named || entry.starts_with(variable.first + "=");
    }
    if (!named) env.emplace_back(entry);
  }
  for (const auto& [name, value] : extra) {
    // A variable set to kUnset was dropped by the loop above and is not put back, so the child
    // does not see it at all.
    if (value != kUnset) env.push_back(name + "=" + value);
  }
  return env;
}

// Runs in the child and never returns. A failed execve shows up as status 127, and _exit leaves
// without flushing stdio buffers copied from the test process.
[[noreturn]] void exec_deckprop(std::vector<std::string>& env,
                                std::vector<std::string> args = {}) {
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The program name goes in before the pointers are taken, since an insertion can move the
  // strings.
  args.insert(args.begin(), "deckprop");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execve(DECKPROP_BINARY, argv.data(), envp.data());
  _exit(127);
}

// Uses the shell's convention: an end by SIGTERM (15) gives 143.
int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "deckprop-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken permissions away from the directory; without them its entries could not
  // be removed. Errors are dropped because this is a destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

Outcome run_deckprop(const std::string& input, const RunOptions& options) {
  // Lives until the return, so the capture files are read into the Outcome before they are
  // removed.
  TempDir dir;
  const std::string in_path = dir.file("in");
  const std::string out_path =
      options.out_path.empty() ? dir.file("out") : options.out_path;
  const std::string err_path = dir.file("err");
  const std::string printer_path = dir.file("printer");
  write_file(in_path, input);

  std::vector<std::pair<std::string, std::string>> extra = options.env;
  // An entry set to kUnset counts as set too, so a test can run the program with no
  // DECKPROP_PRINTER.
  bool printer_set = false;
  for (const auto& e : extra)
    printer_set = printer_set || e.first == "DECKPROP_PRINTER";
  if (!printer_set) extra.emplace_back("DECKPROP_PRINTER", printer_path);
  std::vector<std::string> env = run_environment(extra);

  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  if (options.input == InputKind::kPipe && pipe(in_pipe) != 0)
    throw std::runtime_error("pipe");
  if (options.out_closed_pipe && pipe(out_pipe) != 0)
    throw std::runtime_error("pipe");

  const pid_t pid = fork();
  if (pid == 0) {
    int in = options.input == InputKind::kPipe
                 ? in_pipe[0]
                 : open(options.in_path.empty() ? in_path.c_str()
                                                : options.in_path.c_str(),
                        O_RDONLY);
    int out = options.out_closed_pipe
                  ? out_pipe[1]
                  : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Also closes the child's copies of the pipe ends. A leftover write end of its own input pipe
    // would keep it from ever seeing end of file.
    for (int fd = 3; fd < 64; ++fd) close(fd);
    // Closed only after the opens and dup2 calls, which could otherwise be given the freed numbers
    // 0 and 1.
    if (options.out_closed) close(1);
    if (options.in_closed) close(0);
    if (options.file_size_limit > 0) {
      const rlim_t limit = static_cast<rlim_t>(options.file_size_limit);
      const struct rlimit files = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &files);
    }
    exec_deckprop(env, options.args);
  }
  if (options.out_closed_pipe) {
    close(out_pipe[0]);
    close(out_pipe[1]);
  }
  if (options.input == InputKind::kPipe) {
    close(in_pipe[0]);
    // If the program ends before reading everything, write then fails and the loop stops, instead
    // of SIGPIPE ending the test process.
    signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> pieces = options.pieces;
    if (pieces.empty()) pieces.push_back(input);
    for (const std::string& piece : pieces) {
      if (write(in_pipe[1], piece.data(), piece.size()) < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(in_pipe[1]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome run;
  run.status = decode_status(status);
  // Only the harness's own capture file is read back; a device such as /dev/full would supply
  // zeros without end.
  if (options.out_path.empty() && !options.out_closed_pipe)
    run.out = read_file(out_path);
  run.err = read_file(err_path);
  run.printer = read_file(printer_path);
  return run;
}

TerminalRun::TerminalRun(
    bool raw_output, std::vector<std::pair<std::string, std::string>> env_extra,
    const std::string& in_path) {
  bool printer_set = false;
  bool console_set = false;
  for (const auto& e : env_extra) {
    printer_set = printer_set || e.first == "DECKPROP_PRINTER";
    console_set = console_set || e.first == "DECKPROP_CONSOLE";
  }
  if (!printer_set) env_extra.emplace_back("DECKPROP_PRINTER", "/dev/null");
  // The terminal's bytes are compared as the program's own.
  if (!console_set) env_extra.emplace_back("DECKPROP_CONSOLE", "sjis");
  std::vector<std::string> env = run_environment(env_extra);
  struct termios t {};
  cfmakeraw(&t);
  t.c_iflag = ICRNL;
  t.c_oflag = raw_output ? 0 : (OPOST | ONLCR);
  // ISIG turns a typed \x03 into SIGINT for the foreground process group, and ICANON holds input
  // back until a whole line is typed.
  t.c_lflag = ICANON | ECHO | ECHOE | ISIG;
  t.c_cflag = CS8 | CREAD;
  t.c_cc[VEOF] = 4;   // Ctrl-D
  t.c_cc[VINTR] = 3;  // Ctrl-C
  t.c_cc[VERASE] = 0x7f;
  // Counts only once a command has switched ICANON off: a read then waits for at least one byte.
  t.c_cc[VMIN] = 1;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_ = forkpty(&master, nullptr, &t, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    // Only standard input is replaced; output and error stay on the terminal.
    if (!in_path.empty()) {
      const int in = open(in_path.c_str(), O_RDONLY);
      dup2(in, 0);
      close(in);
    }
    exec_deckprop(env);
  }
  // One descriptor serves both ways. Its being equal in both fields tells finish not to close it
  // and the destructor to close it once.
  to_program_ = master;
  from_program_ = master;
}

unsigned TerminalRun::local_modes() const {
  struct termios t {};
  if (tcgetattr(to_program_, &t) != 0) throw std::runtime_error("tcgetattr");
  return t.c_lflag;
}

PipeRun::PipeRun(std::vector<std::pair<std::string, std::string>> env_extra,
                 std::vector<int> ignored) {
  bool printer_set = false;
  for (const auto& e : env_extra)
    printer_set = printer_set || e.first == "DECKPROP_PRINTER";
  if (!printer_set) env_extra.emplace_back("DECKPROP_PRINTER", "/dev/null");
  std::vector<std::string> env = run_environment(env_extra);
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    // Ignored signals stay ignored across execve. Setting them in the child leaves the test
    // process as it was.
    for (int s : ignored) ::signal(s, SIG_IGN);
    exec_deckprop(env);
  }
  close(in[0]);
  close(out[1]);
  to_program_ = in[1];
  from_program_ = out[0];
  ::signal(SIGPIPE, SIG_IGN);
}

DrivenRun::~DrivenRun() {
  // finish sets pid_ to -1 once it has reaped the child, so only a child still unreaped is killed
  // here.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (to_program_ >= 0) close(to_program_);
  if (from_program_ >= 0 && from_program_ != to_program_) close(from_program_);
}

// Makes at most one read, of up to 4096 bytes. Timeout, end of file and a read error all leave
// output_ unchanged.
void DrivenRun::drain(int timeout_ms) {
  struct pollfd p {
    from_program_, POLLIN, 0
  };
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  const ssize_t n = read(from_program_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
}

// Returns at once if the output already ends with the tail. To wait for a prompt that repeats,
// pass enough of the text before it to tell the new one from the old.
bool DrivenRun::wait_for(std::string_view tail, int timeout_ms) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!std::string_view(output_).ends_with(tail)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    drain(50);
  }
  return true;
}

void DrivenRun::type(std::string_view bytes) {
  if (write(to_program_, bytes.data(), bytes.size()) < 0)
    throw std::runtime_error("type");
}

// Reaches the program alone, unlike Ctrl-C typed on a terminal, which goes to the foreground
// group.
void DrivenRun::signal(int signal_number) { kill(pid_, signal_number); }

int DrivenRun::finish(int timeout_ms) {
  if (to_program_ != from_program_) {
    close(to_program_);
    to_program_ = -1;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Reading goes on while waiting, because a program blocked on a full pipe would never end.
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    // Read what is left whether or not it has ended.
    drain(20);
    if (done == pid_) {
      pid_ = -1;
      for (int i = 0; i < 5; ++i) drain(20);
      return decode_status(status);
    }
    // pid_ is kept on timeout, so the destructor still kills the child.
    if (std::chrono::steady_clock::now() > deadline) return -1;
  }
}

std::string to_utf8(std::string_view cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out;
  char* in = const_cast<char*>(cp932.data());
  std::size_t in_left = cp932.size();
  while (in_left > 0) {
    char buffer[256];
    char* next = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &in_left, &next, &room);
    out.append(buffer, static_cast<std::size_t>(next - buffer));
    // iconv has moved past what it converted, and that part is already appended. E2BIG only means
    // the buffer was full; otherwise one byte is copied raw and conversion resumes after it. For
    // 'A' followed by a lone 0x81, 'A' converts and 0x81 is copied.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out.push_back(*in++);
      --in_left;
    }
  }
  iconv_close(cd);
  return out;
}

// Keeps row_ a valid index into rows_. LF leaves the column alone: "ab\rc\n" gives row 1 "cb" and
// the cursor at row 2, column 2.
Screen::Screen(std::string_view bytes) : rows_(1) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (bytes.substr(i).starts_with("\x1b[2J")) {
      rows_.assign(1, "");
      row_ = column_ = 0;
      // The loop's own increment skips the fourth byte of the sequence.
      i += 3;
    } else if (c == '\r') {
      column_ = 0;
    } else if (c == '\n') {
      ++row_;
      if (static_cast<int>(rows_.size()) <= row_)
        rows_.resize(static_cast<std::size_t>(row_) + 1);
    } else if (c == '\b') {
      if (column_ > 0) --column_;
    } else if (c == '\f') {
      // A form feed has no effect of its own on this screen.
    } else {
      std::string& r = rows_[static_cast<std::size_t>(row_)];
      if (static_cast<int>(r.size()) <= column_)
        r.resize(static_cast<std::size_t>(column_) + 1, ' ');
      r[static_cast<std::size_t>(column_++)] = c;
    }
  }
}

std::string Screen::row(int r) const {
  // A row the output never reached reads the same as a blank one.
  if (r < 1 || r > static_cast<int>(rows_.size())) return "";
  std::string s = rows_[static_cast<std::size_t>(r - 1)];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace e2e
