// Runs the built deckprop as a user or a script would: standard input from
// a file, a pipe or a terminal, and every byte it writes captured.
#ifndef DECKPROP_TESTS_E2E_HARNESS_H_
#define DECKPROP_TESTS_E2E_HARNESS_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// What one run left behind.
struct Outcome {
  std::string out;      // standard output
  std::string err;      // standard error
  std::string printer;  // the printer sink file's bytes
  int status = -1;      // exit status, or 128 + signal
};

enum class InputKind { kFile, kPipe };

// An environment value that leaves the variable out of the run's
// environment (no variable can hold a NUL).
inline const std::string kUnset(1, '\0');

struct RunOptions {
  InputKind input = InputKind::kFile;
  // For a pipe: the input is written in these pieces, apart in time, as a
  // program driving deckprop line by line would.
  std::vector<std::string> pieces;
  // Extra environment; DECKPROP_PRINTER defaults to a file of the run.
  std::vector<std::pair<std::string, std::string>> env;
  // Standard input from this path instead of a file of `input`.
  std::string in_path;
  // Standard output to this path instead of a capture file (e.g. /dev/full).
  std::string out_path;
  // Standard output is the write end of a pipe whose reader has gone.
  bool out_closed_pipe = false;
  // Standard output is closed.
  bool out_closed = false;
  // Standard input is closed.
  bool in_closed = false;
  // Command-line arguments.
  std::vector<std::string> args;
  // RLIMIT_FSIZE of the run, in bytes (0: none set).
  long file_size_limit = 0;
};

// A temporary directory removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const {
    return path_ + "/" + std::string(name);
  }

 private:
  std::string path_;
};

// Runs the program with `input` on standard input.
Outcome run_deckprop(const std::string& input, const RunOptions& options = {});

// A run this process drives while it goes on: it reads the program's
// output as it comes and types the answers.
class DrivenRun {
 public:
  DrivenRun(const DrivenRun&) = delete;
  DrivenRun& operator=(const DrivenRun&) = delete;
  virtual ~DrivenRun();

  // Waits until the output so far ends with `tail`; false on timeout.
  bool wait_for(std::string_view tail, int timeout_ms = 10000);
  // Types the bytes at the program's input.
  void type(std::string_view bytes);
  // Sends a signal to the program.
  void signal(int signal_number);
  // Waits for the program to end (a pipe input is closed first); returns
  // its exit status, or 128 + the signal that ended it.
  int finish(int timeout_ms = 10000);
  const std::string& output() const { return output_; }
  int pid() const { return pid_; }

 protected:
  DrivenRun() = default;

  int to_program_ = -1;    // the program's input
  int from_program_ = -1;  // its output (the same descriptor on a terminal)
  int pid_ = -1;

 private:
  void drain(int timeout_ms);

  std::string output_;
};

// A run on a pseudo-terminal: standard input, output and error are the
// terminal, which echoes what is typed.
class TerminalRun : public DrivenRun {
 public:
  // raw_output: the terminal passes output bytes unchanged (no LF to CR LF),
  // so that they can be compared exactly.
  // DECKPROP_CONSOLE is sjis unless `env` sets it (or leaves it kUnset).
  // With `in_path`, standard input is that file instead of the terminal.
  explicit TerminalRun(
      bool raw_output = true,
      std::vector<std::pair<std::string, std::string>> env = {},
      const std::string& in_path = "");
  // The terminal's local modes (c_lflag) as the program has left them.
  unsigned local_modes() const;
};

// A run whose standard input and output are pipes, as a program driving
// deckprop line by line, which waits for each prompt before it writes the
// answer.  Standard error goes to the same pipe.
class PipeRun : public DrivenRun {
 public:
  // The program starts with `ignored` signals ignored, as under nohup or in
  // a background job.
  explicit PipeRun(std::vector<std::pair<std::string, std::string>> env = {},
                   std::vector<int> ignored = {});
};

// The UTF-8 spelling of code page 932 bytes (iconv); a byte that does not
// convert stays as it is.
std::string to_utf8(std::string_view cp932);

// The bytes of a file ("" when it cannot be read).
std::string read_file(const std::string& path);

// A terminal screen of 80 columns: CR returns, LF moves down, ESC [ 2 J
// clears and homes, BS backs up; every other byte takes one column.
class Screen {
 public:
  explicit Screen(std::string_view bytes);
  // Row r (from 1) with trailing blanks removed.
  std::string row(int r) const;
  int cursor_row() const { return row_ + 1; }
  int cursor_column() const { return column_ + 1; }

 private:
  std::vector<std::string> rows_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace e2e

#endif  // DECKPROP_TESTS_E2E_HARNESS_H_
