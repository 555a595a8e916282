/*
 * Runs the draw command as a shell would, by its arguments, and checks its status and what it
 * writes to its two streams. `worked` makes the options of a profile that draws, with a test's
 * changes applied, and `run` passes them on and gathers the outcome. The tests tell three statuses
 * apart: 0 for a drawing, 1 for a profile that reads well but cannot be evaluated or drawn, and 2
 * for a usage error or an output file that cannot be written. Usage errors are also held against
 * calc's own reading of the same options.
 */
#include "commands/draw_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/deck_options.h"
#include "deck_io/deck_request.h"

namespace commands {
namespace {

// The bytes written to a temporary file.
std::string contents(std::FILE* f) {
  // The stream was last written to, so it must be flushed and set back to its start before it can
  // be read.
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
    // Appending by count keeps a zero byte, should the output hold one.
    s.append(buffer, n);
  }
  return s;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run(std::vector<std::string> args) {
  // The command's name takes the place of argv[0]. It goes in before the pointers are gathered,
  // since they point into the strings of `args` and a later insertion could leave them dangling.
  args.insert(args.begin(), "draw");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status =
      run_draw_command(static_cast<int>(argv.size()), argv.data(), out, err);
  // Both files are read before they are closed, because closing a tmpfile deletes it.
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
  // A change to a listed option keeps its place, so {"--t", "1.3"} only replaces "1.2"; one not
  // listed, such as "--name", goes to the end.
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
    // Two values are marks, not text to pass: "<absent>" drops the option with its value, and
    // "<flag>" passes the name alone. An empty value is still passed, as an empty argument, which
    // the case of an empty "--h" needs.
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
      // Searching backwards from position 0 can match only there, so this asks that the output
      // begin with the XML declaration.
      EXPECT_EQ(r.out.rfind("<?xml", 0), 0U);
      EXPECT_NE(r.out.find("</svg>\n"), std::string::npos);
    }
  }
}

// What calc refuses, draw refuses with the same words: a usage error, one
// line, status 2.
TEST(DrawCommand, BadInputIsAUsageError) {
  struct Case {
    Changes changed;
    std::string_view family;
    std::string_view message;  // what the line must say
  };
  // clang-format off
  const Case cases[] = {
      {{{"--t", "1.2x"}},       "steel",  "--t: '1.2x'"},
      {{{"--b1", "1..2"}},      "steel",  "--b1: '1..2'"},
      {{{"--h", ""}},           "steel",  "--h"},
      {{{"--kind", "KEY"}},     "steel",  "'KEY'"},
      {{{"--h", "-75"}},        "steel",  "--h: H must be more than 0"},
      {{{"--b1", "200"}},       "steel",  "--b1: B1 must be less than B0"},
      {{{"--b2", "1"}},         "steel",  "--b2: the bends do not fit the lower flange"},
      {{{"--h", "0"}},          "steel",  "--h: H must be more than 0"},
      {{{"--t", "40"}},         "steel",  "--h: H must be more than twice t"},
      {{{"--kind", "DECKS"}},   "steel",  "'DECKS'"},
      {{{"--grade", "ZPK80"}},  "steel",  "--grade"},
      {{{"--grade", "<absent>"}}, "coated", "--grade"},
      {{{"--grade", "zpk81"}},  "coated", "zpk81"},
      {{{"--grade", "ZPK2000"}}, "coated", "ZPK2000"},
      {{{"--name", "断面断面断面断面断面断"}}, "steel", "--name"},
      {{},                      "concrete", "concrete"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::vector<std::string> args = worked(c.family, c.changed);
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // calc's reading of the same options says the same.
    commands::DeckOptions o;
    o.set(deck_io::Input::kFamily, args[0]);
    // After the family, `args` is name and value by turns, hence the step of two. A case with
    // "<flag>" would break that pairing; "<absent>" does not, as it removes both.
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
      for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
        if (args[i] == in.option) o.set(in.input, args[i + 1]);
      }
    }
    deck_io::DeckRequest q;
    std::optional<deck_io::Problem> calc_says =
        commands::read_deck_options(o, false, q);
    if (!calc_says) {
      // A rule of the section, found once the deck is evaluated.
      deck_io::DeckResult result;
      deck_io::evaluate(q, result);
      calc_says = deck_io::result_problem(result);
    }
    ASSERT_TRUE(calc_says.has_value());
    // The message above is only a piece of the line; here the whole of standard error must equal
    // calc's wording, with draw's name and one newline.
    EXPECT_EQ(r.err, commands::usage_line(commands::option_message(*calc_says),
                                          "draw") +
                         "\n");
  }
  // An option neither knows, and a missing one.
  for (const Changes& changed :
       {Changes{{"--colour", "red"}}, Changes{{"--d", "<absent>"}}}) {
    const Outcome r = run(worked("steel", changed));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("deckprop: ", 0), 0U) << r.err;
    // The first newline must also be the last byte, which rules out a second line and a missing
    // line end.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

// These options are well formed, so the status is 1 and not 2. With W at 3E38, W / B0 is 1.5E36,
// and the product passes the largest float, about 3.4E38, once IP is above some 227. An F0 of 2E8
// mm is 200 km, twice the drawing's limit.
TEST(DrawCommand, FaultOrUndrawableProfileDrawsNothing) {
  struct Case {
    Changes changed;
    std::string_view message;
  };
  // clang-format off
  const Case cases[] = {
      // IPS = W / B0 * IP overflows.
      {{{"--w", "3E38"}},  "deckprop: M6104 floating-point error: overflow; nothing is drawn"},
      // The drawing's own limits: three decimals, and a sheet of paper.
      {{{"--t", "0.005"}}, "cannot be drawn: a plate thinner than 0.01 mm is not drawn"},
      {{{"--f0", "2E8"}},  "cannot be drawn: a dimension beyond 100 km is not drawn"},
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

// The thinnest plate drawn is the one typed as 0.01, though its float lies
// just below 0.01.
TEST(DrawCommand, ThePlateTypedAtTheLimitIsDrawn) {
  // A plain comparison of this float with the double 0.01 would refuse the plate.
  const Outcome r = run(worked("steel", {{"--t", "0.01"}}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("<svg"), std::string::npos);
}

TEST(DrawCommand, NumbersAsTheDialogueReadsThem) {
  // 1.2, 12D-1 and 1.2E0 are one float, as the dialogue's F10.0 field
  // reads them.
  const Outcome plain = run(worked("steel"));
  // In "12D-1" the D marks an exponent, so it reads as 12 times a tenth, 1.2. The drawings must
  // then agree byte for byte.
  for (std::string_view t : {"12D-1", "1.2E0", "0001.20000"}) {
    const Outcome r = run(worked("steel", {{"--t", std::string(t)}}));
    EXPECT_EQ(r.status, 0) << t;
    EXPECT_EQ(r.out, plain.out) << t;
  }
  // Without this the test would also pass if the thickness had no effect on the drawing.
  const Outcome other = run(worked("steel", {{"--t", "1.3"}}));
  EXPECT_NE(other.out, plain.out);
}

// This is the longest name taken: the eleven characters among the usage errors, 22 bytes, are
// refused.
TEST(DrawCommand, NameInCodePage932AndBack) {
  // 20 bytes of code page 932: ten characters of two bytes each.
  const Outcome r = run(worked("steel", {{"--name", "断面断面断面断面断面"}}));
  EXPECT_EQ(r.status, 0) << r.err;
  // The brackets on both sides show that the name is the element's whole text, neither cut nor
  // padded.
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
  // The file must hold just what standard output gets when no file is named.
  EXPECT_EQ(written.str(), run(worked("steel")).out);

  // The folder "none" is never made, so the file cannot be opened.
  const Outcome refused =
      run(worked("steel", {{"--output", (dir / "none" / "x.svg").string()}}));
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("cannot write"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace commands
