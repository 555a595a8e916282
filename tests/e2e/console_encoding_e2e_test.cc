// The console encodings of the built program on a terminal: sjis writes the
// code page 932 bytes unchanged; utf-8 converts them on the way out and the
// keyboard's UTF-8 on the way in, fields still counting code page 932 bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// One answer: the tail of the output that asks for it (code page 932), and
// the line typed (code page 932, typed as UTF-8 in utf-8 mode).
struct Step {
  std::string asks;
  std::string types;
};

// The deck name has full-width characters.
const std::string kName = "試験用デッキ";

const std::vector<Step> kSteelSession = {
    {"command.\r\n", "\n"},        {"を選んでください: ", "1\n"},
    {"印字しない: ", "2\n"},       {"(半角20字): ", kName + "\n"},
    {"(DECK / KEYS): ", "DECK\n"}, {"t(mm): ", "1.2\n"},
    {"W(mm): ", "600\n"},          {"H(mm) : ", "75\n"},
    {"B0(mm): ", "200\n"},         {"B1(mm): ", "118\n"},
    {"B2(mm): ", "58\n"},          {"F0(mm): ", "20\n"},
    {"D(mm) : ", "25\n"},          {"command.\r\n", "\n"},
    {"を選んでください: ", "3\n"},
};

const std::vector<Step> kCoatedSession = {
    {"command.\r\n", "\n"},        {"を選んでください: ", "2\n"},
    {"印字しない: ", "2\n"},       {"(半角20字): ", kName + "\n"},
    {"(DECK / KEYS): ", "KEYS\n"}, {"t(mm): ", "1.2\n"},
    {"W(mm): ", "600\n"},          {"H(mm): ", "75\n"},
    {"B0(mm): ", "200\n"},         {"B1(mm): ", "118\n"},
    {"B2(mm): ", "58\n"},          {"F0(mm): ", "20\n"},
    {"D(mm) : ", "25\n"},          {"ZPK80）: ", "ZPK80\n"},
    {"command.\r\n", "\n"},        {"を選択: ", "3\n"},
};

// Types the session on a terminal in the given console mode; returns the
// terminal's output (raw: the program's bytes and the echo of the typing).
std::string typed_session(const std::vector<Step>& steps,
                          const std::string& mode) {
  const bool utf8 = mode == "utf-8";
  TerminalRun term(/*raw_output=*/true, Env{{"DECKPROP_CONSOLE", mode}});
  for (const Step& step : steps) {
    const std::string asks = utf8 ? to_utf8(step.asks) : step.asks;
    EXPECT_TRUE(term.wait_for(asks)) << "waiting for " << asks;
    term.type(utf8 ? to_utf8(step.types) : step.types);
  }
  EXPECT_EQ(term.finish(), 0);
  return term.output();
}

// The utf-8 stream is the code page 932 stream converted, with the cursor
// homed at every screen clear; nothing else differs.
std::string as_utf8_console(const std::string& sjis) {
  std::string homed;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    if (sjis.compare(i, 4, kClear) == 0) homed += "\x1b[H";
    homed += sjis[i];
  }
  return to_utf8(homed);
}

TEST(ConsoleEncodingTest, SteelSessionInBothModes) {
  const std::string sjis = typed_session(kSteelSession, "sjis");
  const std::string utf8 = typed_session(kSteelSession, "utf-8");
  // The default mode writes the code page 932 bytes unchanged.
  EXPECT_TRUE(sjis.starts_with(title_screen() + pause_text()));
  EXPECT_EQ(utf8, as_utf8_console(sjis));
  // The name typed in UTF-8 was stored as its twelve code page 932 bytes and
  // blank-filled to twenty.
  const std::string name_record =
      reinterpret_cast<const char*>(u8"      種類：  試験用デッキ        \r\n");
  EXPECT_NE(utf8.find(name_record), std::string::npos);
}

TEST(ConsoleEncodingTest, CoatedSessionInBothModes) {
  const std::string sjis = typed_session(kCoatedSession, "sjis");
  const std::string utf8 = typed_session(kCoatedSession, "utf-8");
  EXPECT_EQ(utf8, as_utf8_console(sjis));
}

TEST(ConsoleEncodingTest, TitleBoxReadsOnAUtf8Terminal) {
  TerminalRun term(/*raw_output=*/false, Env{{"DECKPROP_CONSOLE", "utf-8"}});
  ASSERT_TRUE(term.wait_for("command.\r\r\n"));
  EXPECT_TRUE(term.output().starts_with("\x1b[H\x1b[2J\r\r\n\r\r\n"));
  const Screen screen(term.output());
  const char8_t* rows[] = {
      u8" ******************************", u8" *                            *",
      u8" *  スチール　デッキプレ－ト　*", u8" *  ソネリカーデッキプレート　*",
      u8" *      （断面性能計算）      *",
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(screen.row(3 + i), reinterpret_cast<const char*>(rows[i]));
  }
  term.type("\n");
  ASSERT_TRUE(term.wait_for(to_utf8("を選んでください: ")));
  term.type("3\n");
  EXPECT_EQ(term.finish(), 0);
}

TEST(ConsoleEncodingTest, NameBytesThatDoNotConvert) {
  // Nineteen letters and a full-width character: the field keeps its lead
  // byte alone, which shows as U+FFFD.  A byte that is not UTF-8 is stored
  // as '?'.
  struct Case {
    std::string typed;
    const char8_t* shown;
  };
  const Case cases[] = {
      {std::string(19, 'n') + reinterpret_cast<const char*>(u8"デ"),
       u8"  nnnnnnnnnnnnnnnnnnn\uFFFD\r\n"},
      {"ab\xff"
       "cd",
       u8"  ab?cd               \r\n"},
  };
  for (const Case& c : cases) {
    TerminalRun term(/*raw_output=*/true, Env{{"DECKPROP_CONSOLE", "utf-8"}});
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"command.\r\n", "\n"},        {"を選んでください: ", "1\n"},
        {"印字しない: ", "2\n"},       {"(半角20字): ", ""},
        {"(DECK / KEYS): ", "DECK\n"}, {"t(mm): ", "1.2\n"},
        {"W(mm): ", "600\n"},          {"H(mm) : ", "75\n"},
        {"B0(mm): ", "200\n"},         {"B1(mm): ", "118\n"},
        {"B2(mm): ", "58\n"},          {"F0(mm): ", "20\n"},
        {"D(mm) : ", "25\n"},          {"command.\r\n", "\n"},
        {"を選んでください: ", "3\n"},
    };
    for (const auto& [asks, types] : steps) {
      ASSERT_TRUE(term.wait_for(to_utf8(asks))) << asks;
      term.type(types.empty() ? c.typed + "\n" : types);
    }
    EXPECT_EQ(term.finish(), 0);
    const std::string shown =
        to_utf8("種類：") + reinterpret_cast<const char*>(c.shown);
    EXPECT_NE(term.output().find(shown), std::string::npos) << c.typed;
  }
}

TEST(ConsoleEncodingTest, AutoFollowsTheTerminalsLocale) {
  struct Case {
    Env env;
    std::string first_bytes;
  };
  const Case cases[] = {
      {{{"DECKPROP_CONSOLE", "auto"}, {"LC_ALL", "C.UTF-8"}}, "\x1b[H\x1b[2J"},
      {{{"DECKPROP_CONSOLE", "auto"}, {"LC_ALL", "C"}}, "\x1b[2J\r\n"},
  };
  for (const Case& c : cases) {
    TerminalRun term(/*raw_output=*/true, c.env);
    ASSERT_TRUE(term.wait_for("command.\r\n"));
    EXPECT_TRUE(term.output().starts_with(c.first_bytes)) << c.env[1].second;
    term.type("\n");
    ASSERT_TRUE(term.wait_for(": "));
    term.type("3\n");
    EXPECT_EQ(term.finish(), 0);
  }
  // Not a terminal: the code page 932 bytes.
  const Outcome piped = run_deckprop(
      "\n3\n", {.env = {{"DECKPROP_CONSOLE", "auto"}, {"LC_ALL", "C.UTF-8"}}});
  EXPECT_TRUE(piped.out.starts_with(title_screen()));
}

// The locale named may not be installed (a fresh system with only C.UTF-8):
// its name still says UTF-8.  Unset, the setting is auto; sjis keeps the
// code page 932 bytes on any terminal.
TEST(ConsoleEncodingTest, AutoIsTheDefaultAndReadsTheLocalesName) {
  struct Case {
    const char* console;  // nullptr: unset
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"auto", "ja_JP.UTF-8", true}, {"auto", "en_US.utf8", true},
      {nullptr, "C.UTF-8", true},    {nullptr, "ja_JP.UTF-8", true},
      {nullptr, "C", false},         {nullptr, "ja_JP.SJIS", false},
      {"sjis", "C.UTF-8", false},
  };
  const std::string utf8_start = as_utf8_console(title_screen() + pause_text());
  const std::string sjis_start = title_screen() + pause_text();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console ? c.console : "(unset)") + " " + c.lang);
    TerminalRun term(/*raw_output=*/true,
                     Env{{"DECKPROP_CONSOLE", c.console ? c.console : kUnset},
                         {"LC_ALL", kUnset},
                         {"LC_CTYPE", kUnset},
                         {"LANG", c.lang}});
    ASSERT_TRUE(term.wait_for("command.\r\n"));
    EXPECT_EQ(term.output(), c.utf8 ? utf8_start : sjis_start);
    term.type("\n");
    ASSERT_TRUE(term.wait_for(": "));
    term.type("3\n");
    EXPECT_EQ(term.finish(), 0);
  }
}

// A code page 932 session file fed to the program on a UTF-8 terminal: the
// screen is converted, the file's bytes are not, so the name keeps its
// characters.
TEST(ConsoleEncodingTest, AutoConvertsTheScreenAndTheKeyboardApart) {
  TempDir dir;
  const std::string session = dir.file("session");
  {
    std::ofstream out(session, std::ios::binary);
    for (const Step& step : kSteelSession) out << step.types;
  }
  TerminalRun term(/*raw_output=*/true,
                   Env{{"DECKPROP_CONSOLE", kUnset}, {"LC_ALL", "C.UTF-8"}},
                   session);
  EXPECT_EQ(term.finish(), 0);
  const std::string name_record =
      reinterpret_cast<const char*>(u8"      種類：  試験用デッキ        \r\n");
  EXPECT_NE(term.output().find(name_record), std::string::npos);
  EXPECT_TRUE(term.output().starts_with("\x1b[H\x1b[2J"));
}

}  // namespace
}  // namespace e2e
