/*
 * Checks how the program's start is decided: the command line is turned into an action, and three
 * optional settings into encodings and a printer sink. Both steps take their input as arguments,
 * so the tests need neither a real environment nor a terminal. A refused argument comes back
 * through an output string, a refused setting as the returned message, which is empty on success.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

// Puts the program's name in front, as argv has it, so the tests list only real arguments. No null
// pointer follows the last one, so the parser must go by the count.
Action parse(std::vector<const char*> args, std::string* offending = nullptr) {
  args.insert(args.begin(), "deckprop");
  std::string o;
  const Action a = parse_command_line(static_cast<int>(args.size()), args.data(), o);
  if (offending != nullptr) *offending = o;
  return a;
}

// The argument reported is the first one that does not fit: "extra" after a valid "--help", but
// "file" when it stands before it.
TEST(CommandLineTest, Arguments) {
  EXPECT_EQ(parse({}), Action::kRun);
  EXPECT_EQ(parse({"--help"}), Action::kHelp);
  EXPECT_EQ(parse({"--version"}), Action::kVersion);
  std::string offending;
  EXPECT_EQ(parse({"-h"}, &offending), Action::kUsageError);
  EXPECT_EQ(offending, "-h");
  EXPECT_EQ(parse({"--help", "extra"}, &offending), Action::kUsageError);
  EXPECT_EQ(offending, "extra");
  EXPECT_EQ(parse({"file", "--help"}, &offending), Action::kUsageError);
  EXPECT_EQ(offending, "file");
}

// Fixed answers for the terminal query, plain functions because Case holds a function pointer.
bool yes() { return true; }
bool no() { return false; }

TEST(SettingsTest, Values) {
  using dialogue::Encoding;
  struct Case {
    const char* console;
    const char* printer_encoding;
    bool (*utf8_terminal)();
    Encoding want_console, want_printer;
  };
  // The terminal's answer decides only under "auto": unset stays kSjis despite yes, and "utf-8"
  // stays kUtf8 despite no.
  const Case cases[] = {
      {nullptr, nullptr, yes, Encoding::kSjis, Encoding::kSjis},  // defaults
      {"sjis", "utf-8", yes, Encoding::kSjis, Encoding::kUtf8},
      {"utf-8", "sjis", no, Encoding::kUtf8, Encoding::kSjis},
      {"auto", nullptr, yes, Encoding::kUtf8, Encoding::kSjis},
      {"auto", nullptr, no, Encoding::kSjis, Encoding::kSjis},
  };
  for (const Case& c : cases) {
    Settings s;
    EXPECT_EQ(read_settings({c.console, c.printer_encoding, nullptr}, c.utf8_terminal, s), "");
    EXPECT_EQ(s.console, c.want_console);
    EXPECT_EQ(s.printer, c.want_printer);
    EXPECT_EQ(s.printer_sink, "|lp");
  }
}

// Values are matched by case, and "auto" is accepted for the console alone.
TEST(SettingsTest, BadValuesNameTheSettingAndItsValues) {
  Settings s;
  EXPECT_EQ(read_settings({"UTF-8", nullptr, nullptr}, yes, s),
            "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not 'UTF-8'");
  EXPECT_EQ(read_settings({nullptr, "auto", nullptr}, yes, s),
            "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, not 'auto'");
  EXPECT_EQ(read_settings({"", nullptr, nullptr}, yes, s),
            "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not ''");
}

TEST(SettingsTest, PrinterSink) {
  Settings s;
  read_settings({nullptr, nullptr, "out.prn"}, no, s);
  EXPECT_EQ(s.printer_sink, "out.prn");
  // s still holds "out.prn" from the call before, so this reading has to overwrite it.
  read_settings({nullptr, nullptr, ""}, no, s);
  EXPECT_EQ(s.printer_sink, "|lp");
}

}  // namespace
}  // namespace shell
