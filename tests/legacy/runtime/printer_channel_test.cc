/*
 * Checks a printer channel against real files and shell commands in a scratch directory. connect
 * opens nothing; the sink opens its setting, a path or a command after a leading bar, when the
 * first bytes are written. Several tests write a heading to the channel's unit, close the sink and
 * read the result back, with complaints caught in a notices sink. A printer that is not ready
 * costs one notice per report and loses the output, while a refused open is raised as IoFailure.
 * The last test follows unit numbers from the session to the console or the printer.
 */
#include "legacy/runtime/printer_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/runtime/answer_field.h"
#include "legacy/runtime/compiled_layout.h"
#include "legacy/runtime/io_failure.h"
#include "legacy/runtime/script_source.h"
#include "legacy/runtime/session.h"

namespace runtime {
namespace {

// Binary, so that CR, LF and control bytes compare as written. A file that cannot be opened gives
// an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrinterChannelTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, so the pattern must be a writable array and not a pointer
  // to a literal.
  void SetUp() override {
    char pattern[] = "/tmp/deckprop-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    signal(SIGPIPE, SIG_IGN);  // as the program does: a closed pipe fails
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Static and constexpr because write_layout takes it as a template argument. The 1 does not
  // reach the file as a digit: the expected bytes have \r\n\f\b \r there, then the two blanks of
  // nX(2) and REPORT.
  constexpr static Element kHeading[] = {lit("1"), nX(2), lit("REPORT")};
  std::string dir_;
  StringSink notices_;
};

TEST_F(PrinterChannelTest, FileIsOpenedAtTheFirstWriteAndAppendedTo) {
  const std::string path = dir_ + "/printer";
  { std::ofstream(path) << "before"; }
  PrinterChannel printer(path, notices_);
  printer.connect();
  EXPECT_EQ(read_file(path), "before");  // connecting touches nothing
  write_layout<kHeading>(printer.unit());
  // Supplies the final CR LF; the next test leaves it out and its file ends at REPORT.
  close_unit(printer.unit());
  printer.sink().close();
  EXPECT_EQ(read_file(path), "before\r\n\f\b \r  REPORT\r\n");
  EXPECT_EQ(notices_.bytes(), "");
}

TEST_F(PrinterChannelTest, MissingFileIsCreated) {
  const std::string path = dir_ + "/new";
  PrinterChannel printer(path, notices_);
  printer.connect();
  EXPECT_FALSE(std::filesystem::exists(path));
  write_layout<kHeading>(printer.unit());
  printer.sink().close();
  EXPECT_EQ(read_file(path), "\r\n\f\b \r  REPORT");
}

TEST_F(PrinterChannelTest, CommandGetsTheBytesAndIsWaitedFor) {
  const std::string path = dir_ + "/spooled";
  PrinterChannel printer("|cat > '" + path + "'", notices_);
  printer.connect();
  write_layout<kHeading>(printer.unit());
  close_unit(printer.unit());
  printer.sink().close();  // returns once the command has ended
  EXPECT_EQ(read_file(path), "\r\n\f\b \r  REPORT\r\n");
  EXPECT_EQ(notices_.bytes(), "");
}

TEST_F(PrinterChannelTest, OnlyAFileOfItsOwnIsSeenApartFromTheScreen) {
  const std::string own = dir_ + "/own", shared = dir_ + "/shared";
  // Standard output goes to `shared` while the printers are opened.
  const int saved_stdout = dup(STDOUT_FILENO);
  ASSERT_GE(saved_stdout, 0);
  const int shared_fd = open(shared.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(shared_fd, 0);
  ASSERT_EQ(dup2(shared_fd, STDOUT_FILENO), STDOUT_FILENO);
  struct Case {
    std::string setting;
    bool apart;
  };
  // Only the regular file that standard output does not share is apart; the device and the command
  // are not.
  const Case cases[] = {{own, true},
                        {shared, false},
                        {"/dev/null", false},
                        {"|cat > /dev/null", false}};
  // Answers are collected first and compared after standard output is restored, so that those
  // messages do not land in the shared file.
  std::vector<bool> seen;
  for (const Case& c : cases) {
    PrinterSink sink(c.setting, notices_);
    EXPECT_FALSE(sink.seen_apart());  // not yet open
    sink.prepare_write();
    seen.push_back(sink.seen_apart());
    sink.close();
  }
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  close(shared_fd);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], cases[i].apart) << cases[i].setting;
  }
}

// A printer file that standard output or standard error writes too, each
// opened as a shell's > opens it (no appending): the printer writes where
// that descriptor stands, so neither overwrites the other.
TEST_F(PrinterChannelTest, FileOfAStandardDescriptorSharesItsOffset) {
  for (const int standard : {STDOUT_FILENO, STDERR_FILENO}) {
    const std::string path = dir_ + "/same" + std::to_string(standard);
    const int saved = dup(standard);
    ASSERT_GE(saved, 0);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(dup2(file, standard), standard);
    {
      PrinterSink sink(path, notices_);
      // AAAA fills offsets 0 to 3, BB 4 and 5, CC 6 and 7. With an offset of its own the sink
      // would put CC at 4, over BB.
      EXPECT_EQ(sink.write("AAAA"), WriteStatus::kWritten);
      EXPECT_EQ(write(standard, "BB", 2), 2);
      EXPECT_EQ(sink.write("CC"), WriteStatus::kWritten);
      // Seen with the screen, so that held output keeps its order;
      // standard error passes the held output on before each write anyway.
      if (standard == STDOUT_FILENO) {
        EXPECT_FALSE(sink.seen_apart());
      }
      sink.close();
    }
    dup2(saved, standard);
    close(saved);
    close(file);
    EXPECT_EQ(read_file(path), "AAAABBCC") << "descriptor " << standard;
  }
  EXPECT_EQ(notices_.bytes(), "");
}

TEST_F(PrinterChannelTest, PrinterNotReady) {
  struct Case {
    const char* name;
    std::string setting;
  };
  const Case cases[] = {
      {"no such directory", dir_ + "/missing/printer"},
      {"no such command", "|deckprop-no-such-command-here"},
      {"command that exits at once", "|exit 3"},
  };
  for (const Case& c : cases) {
    StringSink notices;
    PrinterChannel printer(c.setting, notices);
    printer.connect();
    for (int i = 0; i < 50; ++i) write_layout<kHeading>(printer.unit());
    close_unit(printer.unit());
    printer.sink().close();
    // One line naming the sink; the report is lost, nothing is raised.
    const std::string& line = notices.bytes();
    EXPECT_NE(line.find("printer \"" + c.setting + "\""), std::string::npos)
        << c.name << ": " << line;
    // The first line feed is the last character, so there is exactly one line; the check above
    // rules out an empty text.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << c.name << ": " << line;
  }
}

TEST_F(PrinterChannelTest, NotReadyLineShowsTheSettingEscaped) {
  StringSink notices;
  // An escape sequence printed raw would clear the reader's screen; the notice must show the ESC
  // byte as the four characters \x1b instead.
  PrinterChannel printer(dir_ + "/missing\x1b[2J/printer", notices);
  printer.connect();
  write_layout<kHeading>(printer.unit());
  EXPECT_EQ(notices.bytes(), "deckprop: printer \"" + dir_ +
                                 "/missing\\x1b[2J/printer\" is not ready: " +
                                 std::strerror(ENOENT) +
                                 "; report 1 is not printed\n");
}

TEST_F(PrinterChannelTest, NotReadyIsToldOncePerReport) {
  // Written straight through, and held as the program holds it.
  for (const bool held : {false, true}) {
    OutputGroup held_output;
    StringSink notices;
    PrinterChannel printer(dir_ + "/missing/printer", notices);
    char buffer[4096];
    if (held) printer.hold_output(buffer, held_output);
    printer.connect();
    write_layout<kHeading>(printer.unit());
    write_layout<kHeading>(printer.unit());
    // Two headings have failed by now and no pass_on was called, so even a held printer finds out
    // at its first bytes.
    const std::string once = notices.bytes();
    EXPECT_TRUE(once.ends_with("; report 1 is not printed\n")) << once;
    printer.connect();  // the next report tries again
    write_layout<kHeading>(printer.unit());
    std::string again = once;
    // Expects the same line with the number moved on; 8 is the length of "report 1", and rfind
    // skips any match in the path.
    again.replace(again.rfind("report 1"), 8, "report 2");
    EXPECT_EQ(notices.bytes(), once + again) << held;
  }
}

TEST_F(PrinterChannelTest, RefusedOpenIsF6421) {
  std::string path;
  if (geteuid() != 0) {
    // The file does not exist yet, so taking write permission from the directory is enough to
    // refuse its creation.
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    path = dir_ + "/printer";
  } else {
    // Permissions do not stop root; a kernel setting file does.
    path = "/proc/sys/kernel/ostype";
  }
  PrinterChannel printer(path, notices_);
  printer.connect();
  try {
    write_layout<kHeading>(printer.unit());
    FAIL() << "no failure";
  } catch (const IoFailure& f) {
    EXPECT_EQ(f.code, IoCode::F6421);
    EXPECT_STREQ(f.unit_name, "PRN");
  }
  chmod(dir_.c_str(), 0700);
}

TEST_F(PrinterChannelTest, UnitNumbers) {
  StringSink screen;
  OutputUnit console(screen, "CON");
  PrinterChannel printer(dir_ + "/printer", notices_);
  ScriptSource source = ScriptSource::file("");
  InputBuffer input(source, InputKind::kFile);
  Session session{console, printer, input, notices_};
  EXPECT_EQ(&output_unit(session, kPrinterUnit), &console);  // not connected
  connect_printer(session);
  EXPECT_EQ(&output_unit(session, kPrinterUnit), &printer.unit());
  EXPECT_EQ(&output_unit(session, kScreenUnit), &console);
  // Connecting again keeps the printer's line state.
  write_layout<kHeading>(printer.unit());
  // The heading has no line end yet, so line_open is true; a reset here would lose that.
  connect_printer(session);
  EXPECT_TRUE(printer.unit().line_open);
  printer.sink().close();
}

}  // namespace
}  // namespace runtime
