// The command line and the settings of the built program.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace e2e {
namespace {

TEST(CommandLineTest, HelpAndVersion) {
  const Outcome help = run_deckprop("", {.args = {"--help"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: deckprop"));
  EXPECT_NE(help.out.find("DECKPROP_CONSOLE"), std::string::npos);
  EXPECT_NE(help.out.find("DECKPROP_PRINTER"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Outcome version = run_deckprop("", {.args = {"--version"}});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("deckprop "));
}

// The help and the version that cannot be written (a full disk) are a
// failure, said on standard error, for the program and every command.
TEST(CommandLineTest, HelpAndVersionThatCannotBeWrittenFail) {
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},         {"-h"},         {"--version"},
      {"calc", "--help"}, {"calc", "-h"}, {"table", "--help"},
      {"draw", "--help"}, {"draw", "-h"}, {"serve", "--help"},
  };
  for (const std::vector<std::string>& args : cases) {
    const std::string what =
        args.back() == "--version" ? "the version" : "the help";
    SCOPED_TRACE(args.front() + " " + args.back());
    const Outcome full =
        run_deckprop("", {.out_path = "/dev/full", .args = args});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "deckprop: cannot write " + what + ": " +
                            std::strerror(ENOSPC) + "\n");
    // Written, it is a success.
    const Outcome written = run_deckprop("", {.args = args});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_FALSE(written.out.empty());
    EXPECT_EQ(written.err, "");
  }
}

TEST(CommandLineTest, UsageErrorsBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    const char* message;
  };
  const Case cases[] = {
      {{"-x"},
       {},
       "deckprop: unrecognized argument '-x' (try 'deckprop --help')\n"},
      {{"--help", "now"},
       {},
       "deckprop: unrecognized argument 'now' (try 'deckprop --help')\n"},
      {{},
       {{"DECKPROP_CONSOLE", "latin1"}},
       "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not "
       "'latin1'\n"},
      {{},
       {{"DECKPROP_PRINTER_ENCODING", "x"}},
       "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, not 'x'\n"},
      // Control bytes and bytes that are not UTF-8 are shown escaped, so
      // that the message cannot clear or retitle the terminal.
      {{},
       {{"DECKPROP_CONSOLE", "\x1b[2J"}},
       "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not "
       "'\\x1b[2J'\n"},
      {{},
       {{"DECKPROP_PRINTER_ENCODING", "\x1b]0;x\a\x83\x66"}},
       "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, not "
       "'\\x1b]0;x\\x07\\x83f'\n"},
      {{"\x1b[2J"},
       {},
       "deckprop: unrecognized argument '\\x1b[2J' (try 'deckprop --help')\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = run_deckprop("\n3\n", {.env = c.env, .args = c.args});
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_EQ(run.err, c.message);
  }
}

std::string source_file(const std::string& name) {
  std::ifstream in(std::string(DECKPROP_SOURCE_DIR) + "/" + name,
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text between `from` and the next `to` after it.
std::string section(const std::string& text, const std::string& from,
                    const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  return text.substr(start, text.find(to, start + from.size()) - start);
}

// The README and the manual page tell which printer failures end the run
// (the refused writes, F6421 and F6422) and that every other one lets the
// dialogue go on.
TEST(DocumentationTest, PrinterFailuresThatEndTheRun) {
  const std::string readme =
      section(source_file("README.md"), "### Printing", "\n### ");
  const std::string manual =
      section(source_file("doc/deckprop.1"), ".B DECKPROP_PRINTER\n", "\n.TP");
  for (const std::string* text : {&readme, &manual}) {
    ASSERT_FALSE(text->empty());
    EXPECT_NE(text->find("F6421"), std::string::npos) << *text;
    EXPECT_NE(text->find("F6422"), std::string::npos) << *text;
    EXPECT_NE(text->find("dialogue goes on"), std::string::npos) << *text;
  }
}

}  // namespace
}  // namespace e2e
