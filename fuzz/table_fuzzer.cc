// Fuzzes the CSV reader in this process and the whole table command as a
// child: the input (after byte 0) is a CSV table.  The reader is built here
// by clang; the command runs in the asan preset's program (its path is
// compiled in and can be overridden by DECKPROP_FUZZ_PROGRAM), whose report
// texts need GCC's code page 932 execution character set.
//
// Input: byte 0 picks the run, the rest is the table.
//   bits 0-1: the reader's pieces: 1, 7, 4096 bytes, or the whole input;
//   bit 2: --format json (1) or csv (0);
//   bits 3-4: --input-encoding auto, utf-8, cp932, auto;
//   bit 5: --thickness 0.8:1.2:0.2;
//   bit 6: --jobs 3 (1) or --jobs 1 (0);
//   bit 7: the table on standard input (0) or named as a file (1).
//
// Checked:
//   - the reader gives the same records whatever the pieces; each record's
//     line is not before the one before's; a record with a problem keeps no
//     fields; no more fields are kept than counted, and at most kKeptFields;
//   - the command ends by itself within ten seconds with status 0, 1 or 2,
//     not by a signal, and without a sanitizer report;
//   - every line on standard error starts "deckprop: "; status 0 writes
//     none, status 1 at least one;
//   - status 0 or 1 writes whole rows: for csv, a byte-order mark and the
//     header, then rows, ending with CR LF; for json, lines that each hold
//     one JSON object with "line" and "error" members.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "byte_strings.h"
#include "child_files.h"
#include "table/csv_reader.h"

namespace {

using fuzz_child::kFileLimit;
using fuzz_child::kSanitizerStatus;
using fuzz_child::now_ms;
using fuzz_child::program_path;
using fuzz_child::read_all;
using fuzz_child::write_file;

constexpr int kTimeoutMs = 10000;  // a run longer than this hangs

std::string scratch;  // this process's scratch directory

[[noreturn]] void fatal(const std::string& what) {
  (void)std::fprintf(stderr, "table_fuzzer: %s\n", what.c_str());
  std::abort();
}

struct Read {
  std::size_t line;
  std::vector<std::string> fields;
  std::size_t count;
  std::string problem;
  bool operator==(const Read&) const = default;
};

std::vector<Read> read_records(std::string_view table, std::size_t piece) {
  std::vector<Read> records;
  table::CsvReader reader([&](table::CsvRecord& r) {
    records.push_back({r.line, r.fields, r.field_count, r.problem});
  });
  for (std::size_t at = 0; at < table.size(); at += piece) {
    reader.feed(table.substr(at, piece));
  }
  reader.finish();
  return records;
}

std::string check_reader(std::string_view table, std::size_t piece) {
  const std::vector<Read> records = read_records(table, piece);
  if (records != read_records(table, table.size() + 1)) {
    return "the records differ with pieces of " + std::to_string(piece);
  }
  std::size_t line = 0;
  for (const Read& r : records) {
    // A lone CR ends a record but not a line: two records may share one.
    if (r.line < line || r.line == 0) return "record lines out of order";
    line = r.line;
    if (!r.problem.empty() && !r.fields.empty()) {
      return "a record with a problem keeps fields";
    }
    if (r.fields.size() > r.count ||
        r.fields.size() > table::CsvReader::kKeptFields) {
      return "more fields kept than counted";
    }
  }
  return "";
}

struct Run {
  int status = -1;
  int signal = 0;
  bool timed_out = false;
  std::string out;
  std::string err;
};

Run run_table(std::string_view table, std::vector<std::string> args,
              bool named) {
  const std::string in_path = scratch + "/decks.csv";
  const std::string out_path = scratch + "/stdout";
  const std::string err_path = scratch + "/stderr";
  if (!write_file(in_path, table)) fatal("cannot write " + in_path);
  if (named) args.push_back(in_path);
  std::vector<std::string> env = {
      "LC_ALL=C",
      fuzz_child::kAsanOptions,
      fuzz_child::kUbsanOptions,
  };
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = "deckprop";
  std::vector<char*> argv = {name.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const char* program = program_path();

  const pid_t child = fork();
  if (child < 0) fatal("fork failed");
  if (child == 0) {
    setpgid(0, 0);
    const int in = open(named ? "/dev/null" : in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(125);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    const struct rlimit files = {kFileLimit, kFileLimit};
    setrlimit(RLIMIT_FSIZE, &files);
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    execve(program, argv.data(), envp.data());
    _exit(126);
  }
  setpgid(child, child);
  Run run;
  const std::uint64_t deadline = now_ms() + kTimeoutMs;
  int wait_status = 0;
  for (;;) {
    if (waitpid(child, &wait_status, WNOHANG) == child) break;
    if (now_ms() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &wait_status, 0);
      run.timed_out = true;
      break;
    }
    const struct timespec pause = {0, 500L * 1000};
    nanosleep(&pause, nullptr);
  }
  if (!run.timed_out) {
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
  }
  run.out = read_all(out_path);
  run.err = read_all(err_path);
  return run;
}

std::string check_run(const Run& run, bool json) {
  if (run.timed_out) return "no end within the time";
  if (run.signal != 0) return "ended by signal " + std::to_string(run.signal);
  if (run.status == kSanitizerStatus) return "a sanitizer report";
  if (run.status < 0 || run.status > 2) {
    return "exit status " + std::to_string(run.status);
  }
  std::size_t err_lines = 0;
  for (std::size_t at = 0; at < run.err.size(); ++err_lines) {
    if (run.err.compare(at, 10, "deckprop: ") != 0) {
      return "a line on standard error without 'deckprop: '";
    }
    const std::size_t end = run.err.find('\n', at);
    if (end == std::string::npos) return "standard error ends inside a line";
    at = end + 1;
  }
  if (run.status == 0 && err_lines != 0) return "status 0 with messages";
  if (run.status != 0 && err_lines == 0) return "a failure without a message";
  if (run.status == 2) return "";  // the output may stop at any row
  if (!json) {
    if (!run.out.starts_with("\xEF\xBB\xBF"
                             "line,family,name,")) {
      return "no byte-order mark and header";
    }
    if (!run.out.ends_with("\r\n")) return "a partial row";
    return "";
  }
  std::size_t at = 0;
  while (at < run.out.size()) {
    const std::size_t end = run.out.find('\n', at);
    if (end == std::string::npos) return "a partial JSON line";
    const nlohmann::json row = nlohmann::json::parse(
        run.out.substr(at, end - at), nullptr, /*allow_exceptions=*/false);
    if (!row.is_object() || !row.contains("line") || !row.contains("error")) {
      return "a JSON line that is not a row";
    }
    at = end + 1;
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/deckprop-table-fuzz.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) fatal("cannot make a scratch directory");
  scratch = made;
  if (access(program_path(), X_OK) != 0) {
    fatal(std::string("no program at ") + program_path() +
          " (build the asan preset, or set DECKPROP_FUZZ_PROGRAM)");
  }
  (void)std::atexit([] {
    for (const char* f : {"/decks.csv", "/stdout", "/stderr"}) {
      (void)unlink((scratch + f).c_str());
    }
    (void)rmdir(scratch.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const unsigned flags = data[0];
  const std::string_view table(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  constexpr std::size_t kPieces[] = {1, 7, 4096, 1 << 30};
  std::string wrong = check_reader(table, kPieces[flags & 3]);

  const bool json = (flags & 4) != 0;
  std::vector<std::string> args = {"table", "--format", json ? "json" : "csv"};
  constexpr const char* kEncodings[] = {"auto", "utf-8", "cp932", "auto"};
  args.insert(args.end(), {"--input-encoding", kEncodings[(flags >> 3) & 3]});
  if ((flags & 32) != 0)
    args.insert(args.end(), {"--thickness", "0.8:1.2:0.2"});
  args.insert(args.end(), {"--jobs", (flags & 64) != 0 ? "3" : "1"});
  Run run;
  if (wrong.empty()) {
    run = run_table(table, args, (flags & 128) != 0);
    wrong = check_run(run, json);
  }
  if (!wrong.empty()) {
    std::string shown;
    for (const std::string& a : args) shown += " " + a;
    (void)std::fprintf(stderr,
                       "table_fuzzer: %s\n  run:%s\n  table: \"%s\"\n"
                       "  status %d, signal %d\n  stderr: \"%s\"\n"
                       "  stdout: \"%s\"\n",
                       wrong.c_str(), shown.c_str(),
                       printable(table.substr(0, 2000)).c_str(), run.status,
                       run.signal, printable(run.err.substr(0, 2000)).c_str(),
                       printable(run.out.substr(0, 2000)).c_str());
    std::abort();
  }
  return 0;
}
