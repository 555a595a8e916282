// A batch run whose output goes to a file or a pipe writes its full held
// buffers on a thread of its own while it computes on.  Its bytes must be
// those it writes to a terminal, where every buffer is written in turn, and
// a write that fails behind the program's back must end it as a write that
// fails in turn does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace e2e {
namespace {

// A steel deck session with its report on the screen and `recomputes`
// recomputes with varying t: each adds a report of some 2 KB, so that the
// output fills the program's held buffers (256 KiB) several times.
std::string steel_batch(int recomputes) {
  std::string input =
      "\n1\n2\nBEHIND\nDECK\n1.2\n600\n75\n200\n118\n58\n20\n25\n\n";
  for (int i = 0; i < recomputes; ++i) {
    const int hundredths = 60 + i % 260;
    input += "1\n" + std::to_string(hundredths / 100) + "." +
             std::to_string(hundredths / 10 % 10) +
             std::to_string(hundredths % 10) + "\n\n";
  }
  return input + "3\n";
}

// The same for the coated deck, its reports on the printer.
std::string coated_batch(int recomputes) {
  std::string input =
      "\n2\n1\nBEHIND\nKEYS\n1.2\n600\n75\n200\n118\n58\n20\n25\nZPK80\n";
  for (int i = 0; i < recomputes; ++i) {
    input += "1\n" + std::to_string(1 + i % 2) + ".2\n";
  }
  return input + "3\n";
}

constexpr std::size_t kHeldBuffer = std::size_t{256} * 1024;

// The reference: standard output a terminal passing bytes unchanged, where
// no writer works behind the program.
std::string on_a_terminal(
    const std::string& input,
    std::vector<std::pair<std::string, std::string>> env) {
  TempDir dir;
  const std::string in_path = dir.file("in");
  std::FILE* f = std::fopen(in_path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return "";
  EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), f), input.size());
  std::fclose(f);
  TerminalRun run(/*raw_output=*/true, std::move(env), in_path);
  EXPECT_EQ(run.finish(60000), 0);
  return run.output();
}

TEST(WriteBehindTest, BatchOutputIsTheBytesOfATerminalRun) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::pair<std::string, std::string>> env;
  } cases[] = {
      {"steel, screen", steel_batch(400), {}},
      // The printer on standard output's file: console and printer bytes
      // interleaved in one stream, the console's written behind.
      {"coated, printer on standard output",
       coated_batch(400),
       {{"DECKPROP_PRINTER", "/dev/stdout"}}},
  };
  for (const Case& c : cases) {
    const std::string reference = on_a_terminal(c.input, c.env);
    ASSERT_GT(reference.size(), 3 * kHeldBuffer) << c.what;
    for (const InputKind input : {InputKind::kFile, InputKind::kPipe}) {
      const Outcome run = run_deckprop(c.input, {.input = input, .env = c.env});
      EXPECT_EQ(run.status, 0) << c.what;
      EXPECT_EQ(run.err, "") << c.what;
      // Compared as sizes first: a mismatch of megabytes is not printed.
      ASSERT_EQ(run.out.size(), reference.size()) << c.what;
      EXPECT_TRUE(run.out == reference) << c.what;
    }
  }
}

// Each failing write here is one handed to the writer: the output has filled
// a buffer by then.  Whatever was written up to the failure stays, nothing
// after it, and the report and status are those of any failed write.
TEST(WriteBehindTest, AFailedWriteBehindEndsTheRunAsAnyFailedWrite) {
  const std::string input = steel_batch(400);
  const Outcome whole = run_deckprop(input);
  ASSERT_EQ(whole.status, 0);
  const std::string no_space =
      "\r\nrun-time error F6422: WRITE(CON)\r\n- write failed: no space "
      "left\r\n";
  struct Case {
    const char* what;
    RunOptions options;
    int status;
    std::string err;
    std::size_t written;  // the first bytes of the whole output
  } cases[] = {
      // The third buffer crosses the file-size limit.
      {"ulimit -f", {.file_size_limit = 600000}, 1, no_space, 600000},
      {"ulimit -f at a buffer's end",
       {.file_size_limit = 2 * kHeldBuffer},
       1,
       no_space,
       2 * kHeldBuffer},
      {"/dev/full", {.out_path = "/dev/full"}, 1, no_space, 0},
      // Lost bytes: the program goes on to its end.
      {"closed pipe", {.out_closed_pipe = true}, 0, "", 0},
      {"closed output", {.out_closed = true}, 0, "", 0},
  };
  for (const Case& c : cases) {
    const Outcome run = run_deckprop(input, c.options);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    if (c.options.file_size_limit > 0) {
      ASSERT_EQ(run.out.size(), c.written) << c.what;
      EXPECT_TRUE(run.out == whole.out.substr(0, c.written)) << c.what;
    }
  }
}

}  // namespace
}  // namespace e2e
