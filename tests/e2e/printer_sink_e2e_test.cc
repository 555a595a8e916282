// Printers that are slow, partial, missing or shared with standard output:
// the dialogue goes on, and every byte that does not reach the printer is
// told on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

// A printed steel deck report, then `recomputes` more with a new thickness
// each, then the end.
std::string printed_session(int recomputes = 0) {
  std::string input =
      "\n1\n1\nPRINTER TEST\nDECK\n1.2\n600\n75\n200\n118\n58\n20\n25\n";
  for (int i = 0; i < recomputes; ++i)
    input += i % 2 == 0 ? "1\n1.6\n" : "1\n1.2\n";
  return input + "3\n";
}

// The printer's file is standard output's: both streams are kept whole, in
// the order they were written, the report between the last answer's prompt
// and the screen that follows it, the printer's closing line end before the
// console's.
TEST(PrinterSinkTest, PrinterFileThatIsStandardOutputsFile) {
  const Outcome apart = run_deckprop(printed_session());
  ASSERT_EQ(apart.status, 0);
  const std::string& screen = apart.out;
  const std::string report = apart.printer.substr(0, apart.printer.size() - 2);
  ASSERT_TRUE(apart.printer.ends_with(kCrLf));
  TempDir dir;
  const std::string same = dir.file("same.txt");
  const Outcome run =
      run_deckprop(printed_session(),
                   {.env = {{"DECKPROP_PRINTER", same}}, .out_path = same});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string both = read_file(same);
  const std::size_t at = both.find(report);
  ASSERT_NE(at, std::string::npos) << "the report was overwritten";
  EXPECT_TRUE(both.substr(0, at).ends_with("D(mm) : ")) << both.substr(0, at);
  EXPECT_EQ(both, screen.substr(0, at) + report + screen.substr(at) + kCrLf);
}

// A print command that reads late, partly or not at all: how many of the
// bytes sent to it it left unread, and which report; a command that takes
// more than a second at the end is waited for with a word.
TEST(PrinterSinkTest, PrintCommandThatLeavesBytesUnread) {
  const Outcome normal = run_deckprop(printed_session());
  ASSERT_EQ(normal.status, 0);
  const std::size_t sent = normal.printer.size();
  struct Case {
    std::string sink;
    std::size_t unread;
    bool waited;
  };
  const Case cases[] = {
      {"|head -c 100 >/dev/null", sent - 100, false},
      {"|sleep 1.5; head -c 100 >/dev/null", sent - 100, true},
      {"|sleep 1.5", sent, true},
      {"|exec 0<&-; sleep 0.2", sent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sink);
    const Outcome run = run_deckprop(printed_session(),
                                     {.env = {{"DECKPROP_PRINTER", c.sink}}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, normal.out);
    const std::string waiting =
        "deckprop: waiting for the print command \"" + c.sink + "\" to end\n";
    const std::string lost =
        "deckprop: printer \"" + c.sink +
        "\" is not ready: the print command ended without reading " +
        std::to_string(c.unread) + " of the " + std::to_string(sent) +
        " bytes sent to it; report 1 is not printed\n";
    // A command that ends at once may still take over a second on a
    // loaded machine, and is then waited for with the word too: only the
    // slow ones must show it.
    std::string err = run.err;
    if (!c.waited && err.starts_with(waiting)) err.erase(0, waiting.size());
    EXPECT_EQ(err, (c.waited ? waiting : "") + lost);
  }
  // Everything read: nothing to say.
  const Outcome cat = run_deckprop(
      printed_session(), {.env = {{"DECKPROP_PRINTER", "|cat >/dev/null"}}});
  EXPECT_EQ(cat.err, "");
}

// A FIFO that nobody reads: the open does not wait, the one-line message,
// and the dialogue goes on.
TEST(PrinterSinkTest, FifoWithoutReader) {
  TempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  PipeRun run({{"DECKPROP_PRINTER", fifo}});
  run.type(printed_session());
  ASSERT_EQ(run.finish(), 0) << run.output();
  EXPECT_NE(run.output().find(
                "deckprop: printer \"" + fifo +
                "\" is not ready: no process reads the FIFO; report 1 is not "
                "printed\n"),
            std::string::npos)
      << run.output();
}

// Every report a failing command did not print is counted, and the end of
// the run says how many there were.
TEST(PrinterSinkTest, EveryLostReportIsCounted) {
  constexpr int kReports = 300;
  const Outcome run = run_deckprop(printed_session(kReports - 1),
                                   {.env = {{"DECKPROP_PRINTER", "|false"}}});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.ends_with(
      "deckprop: printer \"|false\": " + std::to_string(kReports) + " of " +
      std::to_string(kReports) + " reports were not printed\n"))
      << run.err.substr(run.err.size() -
                        std::min<std::size_t>(run.err.size(), 300));
  // The lines before it name each report once.
  std::size_t named = 0;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t report = line.find("; report ");
    const std::size_t reports = line.find("; reports ");
    if (report != std::string::npos) {
      ++named;
    } else if (reports != std::string::npos) {
      unsigned long first = 0, last = 0;
      ASSERT_EQ(std::sscanf(line.c_str() + reports, "; reports %lu to %lu",
                            &first, &last),
                2)
          << line;
      named += last - first + 1;
    }
  }
  EXPECT_EQ(named, static_cast<std::size_t>(kReports));
}

}  // namespace
}  // namespace e2e
