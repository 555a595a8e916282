/*
 * Calls run_draw_command in process and checks its exit status, its SVG and its error text. Most
 * arguments come from one worked deck profile, which worked turns into an option list with a
 * test's changes applied; run passes that list on as argv and catches both output streams in
 * temporary files. The tests then compare the captured text, either with fixed fragments or with
 * the drawing of the unchanged profile. Status 0 means drawn, 1 a profile that faults or cannot be
 * drawn, and 2 options or an output file that were refused.
 */
#include "draw_command/draw_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "draw_command/profile_options.h"

namespace draw_command {
namespace {

// The bytes written to a temporary file.
std::string contents(std::FILE* f) {
  std::fflush(f);
  // The command leaves the position at the end of what it wrote, so without the rewind the loop
  // below would read nothing.
  std::rewind(f);
  std::string s;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
    // Appends by count, so a short last block adds no stale buffer bytes and a zero byte does not
    // cut the text.
    s.append(buffer, n);
  }
  return s;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run(std::vector<std::string> args) {
  // The program name goes in before argv is built: argv holds pointers into these strings, and a
  // later insert could leave them dangling.
  args.insert(args.begin(), "draw");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status =
      run_draw_command(static_cast<int>(argv.size()), argv.data(), out, err);
  // Both streams are read before they are closed, because closing a tmpfile deletes it.
  Outcome r{status, contents(out), contents(err)};
  std::fclose(out);
  std::fclose(err);
  return r;
}

using Changes = std::vector<std::pair<std::string, std::string>>;

// The worked profile's options, with `changed` put in place of (or after)
// the option of the same name.
std::vector<std::string> worked(std::string_view family,
                                const Changes& changed = {}) {
  std::vector<std::pair<std::string, std::string>> options = {
      {"--t", "1.2"},  {"--w", "600"}, {"--h", "75"},  {"--b0", "200"},
      {"--b1", "118"}, {"--b2", "58"}, {"--f0", "20"}, {"--d", "25"}};
  if (family == "coated") options.push_back({"--grade", "ZPK200"});
  // A change whose name is already listed replaces that value in place, as --t 90 does for 1.2; a
  // new name such as --sheet goes at the end.
  for (const auto& [name, value] : changed) {
    bool found = false;
    for (auto& o : options) {
      if (o.first == name) {
        o.second = value;
        found = true;
      }
    }
    if (!found) options.push_back({name, value});
  }
  std::vector<std::string> args{std::string(family)};
  for (const auto& [name, value] : options) {
    // Two marker values steer the list: <absent> drops the option altogether, and <flag> passes
    // its name with no value. An empty string is neither, so --h with "" still reaches the command
    // as an empty argument.
    if (value == "<absent>") continue;
    args.push_back(name);
    if (value != "<flag>") args.push_back(value);
  }
  return args;
}

TEST(DrawCommand, DrawsEachFamilyAndView) {
  for (std::string_view family : {"steel", "coated"}) {
    for (bool sheet : {false, true}) {
      SCOPED_TRACE(std::string(family) + (sheet ? " sheet" : " pitch"));
      Changes changed;
      if (sheet) changed.push_back({"--sheet", "<flag>"});
      const Outcome r = run(worked(family, changed));
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      // Searching backwards from position 0 can match only at the start, so nothing may precede
      // the XML declaration.
      EXPECT_EQ(r.out.rfind("<?xml", 0), 0U);
      EXPECT_NE(r.out.find("</svg>\n"), std::string::npos);
    }
  }
}

// Each row spoils one thing in an otherwise good command line; the last row changes no option and
// spoils the family instead. The long name is eleven characters of two bytes in code page 932, 22
// bytes against the limit of 20.
TEST(DrawCommand, BadInputIsAUsageError) {
  struct Case {
    Changes changed;
    std::string_view family;
    std::string_view message;
  };
  // clang-format off
  const Case cases[] = {
      {{{"--t", "1.2x"}},       "steel",  "--t: '1.2x' is not a number (F6103)"},
      {{{"--b1", "1..2"}},      "steel",  "--b1: '1..2' is not a number"},
      {{{"--h", ""}},           "steel",  "--h: no value"},
      {{{"--d", "<absent>"}},   "steel",  "--d is required"},
      {{{"--kind", "deck"}},    "steel",  "--kind: 'deck' is neither DECK nor KEYS"},
      {{{"--kind", "DECKS"}},   "steel",  "--kind: 'DECKS' is neither DECK nor KEYS"},
      {{{"--grade", "ZPK80"}},  "steel",  "--grade: the steel deck has no grade"},
      {{{"--grade", "<absent>"}}, "coated", "--grade: the coated deck needs its grade"},
      {{{"--grade", "zpk80"}},  "coated", "--grade: 'zpk80' is not a grade of the table"},
      {{{"--grade", "ZPK2000"}}, "coated", "--grade: 'ZPK2000' is not a grade of the table"},
      {{{"--name", "断面断面断面断面断面断"}}, "steel", "--name: '断面断面断面断面断面断' is longer than 20 bytes"},
      {{{"--colour", "red"}},   "steel",  "--colour"},
      {{},                      "concrete", "concrete not in {steel,coated}"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Outcome r = run(worked(c.family, c.changed));
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("deckprop draw: ", 0), 0U) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The first line feed must also be the last byte, which holds the message to a single line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

// These options read as valid numbers, so the status is 1 and not 2, and no partial SVG may reach
// the output. With H at 75, a t of 40 exceeds H / 2 = 37.5, and a t of 80 makes 2Ht 12000.
TEST(DrawCommand, FaultOrUndrawableProfileDrawsNothing) {
  struct Case {
    Changes changed;
    std::string_view message;
  };
  // clang-format off
  const Case cases[] = {
      {{{"--h", "0"}},    "faults: M6103 floating-point error: divide by 0"},
      {{{"--b0", "0"}},   "faults: M6103"},
      {{{"--t", "90"}},   "faults: M6201 asin: DOMAIN error"},  // t beyond the web's diagonal
      {{{"--t", "80"}},   "faults: M6201 sqrt: DOMAIN error"},  // 2Ht beyond H*H + C*C
      {{{"--b2", "1"}},   "cannot be drawn: the bends do not fit the lower flange"},
      {{{"--t", "40"}},   "cannot be drawn"},                 // t larger than H / 2
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome r = run(worked("steel", c.changed));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(DrawCommand, NumbersAsTheDialogueReadsThem) {
  // 1.2, 12D-1 and 1.2E0 are one float; only the first 10 bytes of a text
  // are read, as the dialogue's F10.0 field reads an answer.
  const Outcome plain = run(worked("steel"));
  // 12D-1 is 12 times a tenth, and 0001.20000 fills the ten bytes exactly. The last text is cut to
  // 1.20000000, so its final 9 never counts.
  for (std::string_view t : {"12D-1", "1.2E0", "0001.20000", "1.20000000009"}) {
    const Outcome r = run(worked("steel", {{"--t", std::string(t)}}));
    EXPECT_EQ(r.status, 0) << t;
    EXPECT_EQ(r.out, plain.out) << t;
  }
  // A different thickness must change the drawing, or the equalities above would prove nothing
  // about how t is read.
  const Outcome other = run(worked("steel", {{"--t", "1.3"}}));
  EXPECT_NE(other.out, plain.out);
}

TEST(DrawCommand, NameInCodePage932AndBack) {
  // 20 bytes of code page 932: ten characters of two bytes each.
  const Outcome r = run(worked("steel", {{"--name", "断面断面断面断面断面"}}));
  EXPECT_EQ(r.status, 0) << r.err;
  // The angle brackets pin the whole text of the element, so padding or a lost character would
  // fail the match.
  EXPECT_NE(r.out.find(">断面断面断面断面断面<"), std::string::npos);
}

TEST(DrawCommand, WritesTheFileNamed) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "deckprop_draw_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "deck.svg";
  const Outcome r = run(worked("steel", {{"--output", file.string()}}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::ifstream in(file);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), run(worked("steel")).out);

  // The directory none is never created, so the file cannot be opened; that counts as a usage
  // error, status 2.
  const Outcome refused =
      run(worked("steel", {{"--output", (dir / "none" / "x.svg").string()}}));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("cannot write"), std::string::npos);
  // The checks above are EXPECTs, which do not leave the test on failure, so the directory is
  // removed even then.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace draw_command
