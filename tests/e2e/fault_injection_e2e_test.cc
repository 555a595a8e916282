// Faults from outside: input that ends anywhere or holds odd bytes, outputs
// that are full, closed or refused, printers that are missing.  Every run
// ends normally or with its failure report and status, and what was written
// before the end is intact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

std::string lines(const std::vector<std::string>& answers) {
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  return input;
}

// Screen calculations of each deck, a recompute, and the end.
const std::vector<std::string> kSteelSession = {
    "",    "1",  "2",  "FAULT TEST", "DECK", "1.2", "600", "75", "200",
    "118", "58", "20", "25",         "",     "1",   "1.6", "",   "3"};
const std::vector<std::string> kCoatedSession = {
    "",   "2",  "2",  "FAULT TEST", "KEYS", "1.2", "600", "75", "200", "118",
    "58", "20", "25", "ZPK80",      "",     "1",   "1.6", "",   "3"};

const std::string kEndOfInput =
    "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n";

TEST(FaultInjectionTest, EndOfInputAtEveryAnswer) {
  for (const auto* session : {&kSteelSession, &kCoatedSession}) {
    const Outcome full = run_deckprop(lines(*session));
    ASSERT_EQ(full.status, 0);
    for (std::size_t k = 0; k < session->size(); ++k) {
      const std::vector<std::string> cut(
          session->begin(), session->begin() + static_cast<long>(k));
      const Outcome run = run_deckprop(lines(cut));
      SCOPED_TRACE("input ends after " + std::to_string(k) + " lines");
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, kEndOfInput);
      // Everything up to the question that met the end, as in the whole
      // session, then the console's closing CR LF.
      ASSERT_TRUE(run.out.ends_with(kCrLf));
      const std::string before = run.out.substr(0, run.out.size() - 2);
      EXPECT_TRUE(full.out.starts_with(before));
      EXPECT_TRUE(before.ends_with(": ") || before.ends_with(pause_text()))
          << before.substr(before.size() -
                           std::min<std::size_t>(before.size(), 40));
    }
  }
}

// The steel session with the report to the printer.
std::string printed_steel_session() {
  std::vector<std::string> answers = kSteelSession;
  answers[2] = "1";                     // print
  answers.erase(answers.begin() + 13);  // no pause after a printed report
  answers.erase(answers.begin() + 15);
  return lines(answers);
}

TEST(FaultInjectionTest, RefusedPrinterIsF6421) {
  TempDir dir;
  std::string path;
  if (geteuid() == 0) {
    path = "/proc/sys/kernel/ostype";  // refused even to root
  } else {
    std::filesystem::create_directory(dir.file("locked"));
    std::filesystem::permissions(dir.file("locked"),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_exec);
    path = dir.file("locked/printer");
  }
  const Outcome run = run_deckprop(printed_steel_session(),
                                   {.env = {{"DECKPROP_PRINTER", path}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6421: WRITE(PRN)\r\n- write refused: access "
            "denied\r\n");
  // The screen stops at the last answer, before any report.
  EXPECT_TRUE(run.out.ends_with("D(mm) : \r\n"));
}

TEST(FaultInjectionTest, MissingOrEndedPrintCommandLetsTheDialogueGoOn) {
  const Outcome normal = run_deckprop(printed_steel_session());
  ASSERT_EQ(normal.status, 0);
  for (const char* sink :
       {"|deckprop-no-such-print-command", "|true", "|exit 2"}) {
    const Outcome run = run_deckprop(printed_steel_session(),
                                     {.env = {{"DECKPROP_PRINTER", sink}}});
    EXPECT_EQ(run.status, 0) << sink;
    EXPECT_EQ(run.out, normal.out) << sink;
    EXPECT_NE(run.err.find(std::string("deckprop: printer \"") + sink +
                           "\" is not ready: "),
              std::string::npos)
        << run.err;
  }
}

TEST(FaultInjectionTest, ClosedStandardOutput) {
  // Nothing reaches the screen, the printer still gets the reports, and the
  // program ends as it would.
  const Outcome normal = run_deckprop(printed_steel_session());
  const Outcome run =
      run_deckprop(printed_steel_session(), {.out_closed = true});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.printer, normal.printer);
  EXPECT_TRUE(run.printer.starts_with("\r\n\f\b \r"));
}

TEST(FaultInjectionTest, ClosedStandardInputRejectsTheRead) {
  const Outcome run = run_deckprop("", {.in_closed = true});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6500: READ(CON)\r\n- read failed\r\n");
  EXPECT_EQ(run.out, title_screen() + pause_text() + kCrLf);
}

TEST(FaultInjectionTest, OutputToAPipeNobodyReads) {
  for (const auto* session : {&kSteelSession, &kCoatedSession}) {
    const Outcome run =
        run_deckprop(lines(*session), {.out_closed_pipe = true});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
  }
}

TEST(FaultInjectionTest, OddBytesInAnswers) {
  struct Case {
    const char* name;
    std::string input;
    int status;
    std::string err_start;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      // A NUL is a byte like any other: not allowed in a number.
      {"NUL in the menu answer", "\n" + nul + "\n3\n", 1,
       "\r\nrun-time error F6101"},
      // A CR ends the field; the rest of its line is skipped.
      {"CR alone in the menu answer", "\n3\r9\n", 0, ""},
      {"Ctrl-Z inside the name",
       lines({"", "1", "2",
              "a\x1a"
              "b"}) +
           lines({"DECK", "1.2", "600", "75", "200", "118", "58", "20", "25",
                  "", "3"}),
       0, ""},
      {"NUL inside the name",
       lines({"", "1", "2", "a" + nul + "b", "DECK", "1.2", "600", "75", "200",
              "118", "58", "20", "25", "", "3"}),
       0, ""},
      {"bytes of no character in the name",
       lines({"", "1", "2", "\xff\xfe\x80", "DECK", "1.2", "600", "75", "200",
              "118", "58", "20", "25", "", "3"}),
       0, ""},
      // 100 KB without a line end: one answer, the end of input after it.
      {"long line as the name at the end",
       lines({"", "1", "2"}) + std::string(100000, 'n'), 1, kEndOfInput},
      {"long line as the name",
       lines({"", "1", "2", std::string(100000, 'n'), "DECK", "1.2", "600",
              "75", "200", "118", "58", "20", "25", "", "3"}),
       0, ""},
      {"long line at the pause", std::string(100000, 'x') + "\n3\n", 0, ""},
  };
  for (const Case& c : cases) {
    const Outcome run =
        run_deckprop(c.input, {.env = {{"PATH", "/nonexistent"}}});
    EXPECT_EQ(run.status, c.status) << c.name;
    if (c.status != 0 || c.err_start.empty()) {
      if (!c.err_start.empty()) {
        EXPECT_TRUE(run.err.starts_with(c.err_start))
            << c.name << ": " << run.err;
      }
    }
    if (c.status == 0 &&
        std::string(c.name).find("pause") == std::string::npos) {
      EXPECT_EQ(run.err, "") << c.name;
    }
  }
}

// Blanks after a blank pause line or after an answer's field change nothing
// the program writes, however many there are: wherever a request of 132
// bytes ends, even between a line's CR and its LF.
TEST(FaultInjectionTest, BlanksPaddingEveryLineChangeNoOutput) {
  const auto padded = [](const std::vector<std::string>& answers,
                         std::size_t n) {
    std::string input;
    for (const std::string& a : answers)
      input += a + std::string(n, ' ') + "\r\n";
    return input;
  };
  for (const auto* session : {&kSteelSession, &kCoatedSession}) {
    const Outcome plain = run_deckprop(padded(*session, 0));
    ASSERT_EQ(plain.status, 0);
    for (std::size_t n = 1; n <= 300; ++n) {
      const Outcome run = run_deckprop(padded(*session, n));
      ASSERT_EQ(run.out, plain.out) << n << " blanks";
      ASSERT_EQ(run.status, 0) << n << " blanks";
      ASSERT_EQ(run.err, "") << n << " blanks";
    }
  }
  // The pause line alone, its CR the last byte of the first request, read
  // from a file and from a pipe.
  const std::string input = std::string(131, ' ') + "\r\n3\r\n";
  for (const InputKind kind : {InputKind::kFile, InputKind::kPipe}) {
    const Outcome run = run_deckprop(input, {.input = kind});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, title_screen() + pause_text() + main_menu_screen() +
                           prompt_on_open_line(kMenuPromptRecord) + kCrLf +
                           kStopText + kCrLf + kCrLf);
  }
}

// Under ulimit -f a write past the limit wrote nothing: F6422, where the
// program would otherwise be killed by SIGXFSZ without a word.
TEST(FaultInjectionTest, FileSizeLimitIsF6422) {
  const Outcome run =
      run_deckprop(lines(kSteelSession), {.file_size_limit = 1000});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "\r\nrun-time error F6422: WRITE(CON)\r\n- write failed: no space "
            "left\r\n");
  EXPECT_LE(run.out.size(), 1000u);
}

TEST(FaultInjectionTest, NameBytesArePrintedAsStored) {
  const std::string name = std::string("a") + '\0' + "\x1a\xff\xfe\x80";
  const Outcome run =
      run_deckprop(lines({"", "1", "2", name, "DECK", "1.2", "600", "75", "200",
                          "118", "58", "20", "25", "", "3"}));
  ASSERT_EQ(run.status, 0);
  // The A20 field: the six bytes and fourteen blanks.
  EXPECT_NE(run.out.find("種類：  " + name + std::string(14, ' ') + "\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace e2e
