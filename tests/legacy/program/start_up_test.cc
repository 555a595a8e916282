/*
 * Checks what is decided before a run: the action the arguments ask for, and the settings that fix
 * the encodings and the printer's destination. Settings come from three optional strings and a
 * probe that tells, per file descriptor, whether a terminal takes UTF-8. The locale test covers a
 * separate function that judges UTF-8 from the variable values alone.
 */
#include "legacy/program/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace program {
namespace {

// Puts the program name in front, so that a test lists just the arguments proper. The vector has
// no null pointer at its end, unlike a real argv, so the parser must stop at the count it is
// given.
Action parse(std::vector<const char*> args, std::string* offending = nullptr) {
  args.insert(args.begin(), "deckprop");
  std::string o;
  const Action a =
      parse_command_line(static_cast<int>(args.size()), args.data(), o);
  if (offending != nullptr) *offending = o;
  return a;
}

TEST(CommandLineTest, Arguments) {
  EXPECT_EQ(parse({}), Action::kRun);
  EXPECT_EQ(parse({"--help"}), Action::kHelp);
  EXPECT_EQ(parse({"--version"}), Action::kVersion);
  std::string offending;
  EXPECT_EQ(parse({"-h"}, &offending), Action::kUsageError);
  EXPECT_EQ(offending, "-h");
  // An option counts only when it stands alone. With a second argument the result is a usage error
  // naming the first word that does not fit: "extra" after --help, but "file" when it comes before
  // --help.
  EXPECT_EQ(parse({"--help", "extra"}, &offending), Action::kUsageError);
  EXPECT_EQ(offending, "extra");
  EXPECT_EQ(parse({"file", "--help"}, &offending), Action::kUsageError);
  EXPECT_EQ(offending, "file");
}

// Probes for the utf8_terminal parameter, as plain functions whose addresses fit the function
// pointer in the table. Their argument is a file descriptor: 0 decides the keyboard and 1 the
// console.
bool yes(int) { return true; }
bool no(int) { return false; }
bool output_only(int fd) { return fd == 1; }  // a session file on a terminal
bool input_only(int fd) { return fd == 0; }   // typing into a pipe or file

TEST(SettingsTest, Values) {
  using runtime::Encoding;
  constexpr Encoding kSjis = Encoding::kSjis;
  constexpr Encoding kUtf8 = Encoding::kUtf8;
  struct Case {
    const char* console;
    const char* printer_encoding;
    bool (*utf8_terminal)(int);
    Encoding want_console, want_keyboard, want_printer;
  };
  // With auto, console and keyboard are probed separately, so output_only gives a UTF-8 console
  // with a Shift JIS keyboard. A named encoding sets both and overrides the probe. The printer
  // does not follow the probe: unset, it stays Shift JIS even with yes.
  const Case cases[] = {
      // Unset is auto.
      {nullptr, nullptr, yes, kUtf8, kUtf8, kSjis},
      {nullptr, nullptr, no, kSjis, kSjis, kSjis},
      {nullptr, nullptr, output_only, kUtf8, kSjis, kSjis},
      {nullptr, nullptr, input_only, kSjis, kUtf8, kSjis},
      {"sjis", "utf-8", yes, kSjis, kSjis, kUtf8},
      {"utf-8", "sjis", no, kUtf8, kUtf8, kSjis},
      {"auto", nullptr, yes, kUtf8, kUtf8, kSjis},
      {"auto", nullptr, no, kSjis, kSjis, kSjis},
      {"auto", nullptr, output_only, kUtf8, kSjis, kSjis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console == nullptr ? "(unset)" : c.console);
    Settings s;
    EXPECT_EQ(read_settings({c.console, c.printer_encoding, nullptr},
                            c.utf8_terminal, s),
              "");
    EXPECT_EQ(s.console, c.want_console);
    EXPECT_EQ(s.keyboard, c.want_keyboard);
    EXPECT_EQ(s.printer, c.want_printer);
    EXPECT_EQ(s.printer_sink, "|lp");
  }
}

// A locale that is not installed is still UTF-8 by its name.
TEST(SettingsTest, LocaleNamesUtf8) {
  struct Case {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  };
  // The first variable that is set and not empty decides, in the order LC_ALL, LC_CTYPE, LANG. The
  // charset is the part after the dot and before any @ modifier, so "de_DE.UTF-8@euro" counts
  // while a bare "UTF-8" does not.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "en_US.utf8", true},
      {nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {nullptr, nullptr, "C.UTF-8", true},
      {"", "", "ja_JP.UTF-8", true},  // an empty variable counts as unset
      {nullptr, "ja_JP.UTF-8", "C", true},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},  // LC_ALL decides
      {nullptr, nullptr, "ja_JP.SJIS", false},
      {nullptr, nullptr, "ja_JP.eucJP", false},
      {nullptr, nullptr, "ja_JP", false},
      {nullptr, nullptr, "UTF-8", false},  // no charset part
      {nullptr, nullptr, "en_US.UTF-16", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    // Building a std::string from a null pointer is undefined, so an unset variable is shown as a
    // dash. An empty one is shown as nothing, which keeps the two apart in the trace.
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " +
                 (c.lc_ctype ? c.lc_ctype : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(locale_names_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8);
  }
}

// Values must match exactly: "UTF-8" is refused here although a locale name may spell it so, and
// auto is no choice for the printer. An empty console value is refused too, not taken as unset.
TEST(SettingsTest, BadValuesNameTheSettingAndItsValues) {
  Settings s;
  EXPECT_EQ(
      read_settings({"UTF-8", nullptr, nullptr}, yes, s),
      "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not 'UTF-8'");
  EXPECT_EQ(
      read_settings({nullptr, "auto", nullptr}, yes, s),
      "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, not 'auto'");
  EXPECT_EQ(read_settings({"", nullptr, nullptr}, yes, s),
            "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not ''");
  // A value is quoted with its control bytes and invalid UTF-8 escaped.
  EXPECT_EQ(
      read_settings({"\x1b[2J", nullptr, nullptr}, yes, s),
      "deckprop: DECKPROP_CONSOLE must be sjis, utf-8 or auto, not '\\x1b[2J'");
  EXPECT_EQ(read_settings({nullptr, "s\xffjis\r", nullptr}, yes, s),
            "deckprop: DECKPROP_PRINTER_ENCODING must be sjis or utf-8, not "
            "'s\\xffjis\\x0d'");
}

// The same Settings object serves both calls on purpose. The second must put "|lp" back over
// "out.prn", so read_settings has to assign the default itself and not rely on a fresh object.
TEST(SettingsTest, PrinterSink) {
  Settings s;
  read_settings({nullptr, nullptr, "out.prn"}, no, s);
  EXPECT_EQ(s.printer_sink, "out.prn");
  read_settings({nullptr, nullptr, ""}, no, s);
  EXPECT_EQ(s.printer_sink, "|lp");
}

}  // namespace
}  // namespace program
