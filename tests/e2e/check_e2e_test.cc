// deckprop check, run as a script would: its JSON against the beam
// arithmetic worked here in double precision from the deck's evaluated
// figures, the span table against single checks, the longest span against
// the checks 10 mm either side, every input and default stated, and the
// bad-input rules (exit 2 naming the option, a faulting deck's code).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/coated_section.h"
#include "core/grade_table.h"
#include "core/steel_profiles.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "e2e/harness.h"
#include "text/encoding.h"

namespace e2e {
namespace {

double d(float v) { return static_cast<double>(v); }

struct Deck {
  std::vector<std::string> args;  // the family and the profile's options
  core::DeckProfile profile;
  bool coated;
};

// The worked deck at the height H, of the grade given (a coated deck's).
core::DeckProfile profile(float H, std::string_view grade) {
  core::DeckProfile p = core_test::worked_profile("DECK");
  p.H = H;
  p.grade.fill(' ');
  std::copy(grade.begin(), grade.end(), p.grade.begin());
  return p;
}

const std::vector<Deck>& decks() {
  static const std::vector<Deck> kDecks = {
      {{"steel", "--t", "1.2", "--w", "600", "--h", "50", "--b0", "200", "--b1",
        "118", "--b2", "58", "--f0", "20", "--d", "25"},
       profile(50, ""),
       false},
      {{"coated", "--t", "1.2", "--w", "600", "--h", "75", "--b0", "200",
        "--b1", "118", "--b2", "58", "--f0", "20", "--d", "25", "--grade",
        "ZPK80"},
       profile(75, "ZPK80"),
       true},
  };
  return kDecks;
}

// The figures the check reads, from the deck's own evaluation.
struct Section {
  double X1, IXM, ZXM, ZXM_top, IXME, ZXME, ZXME_top, AL1P, t, B0;
};
Section section_of(const Deck& k) {
  const core::DeckProfile& p = k.profile;
  const auto take = [&p](const auto& f) {
    return Section{d(f.grooves.X1), d(f.section.IXM),  d(f.section.ZXM),
                   d(f.top.ZXM),    d(f.section.IXME), d(f.section.ZXME),
                   d(f.top.ZXME),   d(f.section.AL1P), d(p.t),
                   d(p.B0)};
  };
  if (!k.coated) {
    core::SteelDeckFigures f = core::evaluate_steel_deck(p);
    core::find_top_fibre_moduli(p, f);
    return take(f);
  }
  core::CoatedDeckFigures f =
      core::evaluate_coated_deck(p, core::grade_allowance(p.grade).Teq);
  core::find_top_fibre_moduli(p, f);
  return take(f);
}

// The number after "KEY": in JSON text (the first), as a double.
double json_number(const std::string& json, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\": ";
  const std::size_t at = json.find(quoted);
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return NAN;
  const std::size_t from = at + quoted.size();
  const std::size_t end = json.find_first_of(",\n}", from);
  float v = NAN;
  std::from_chars(json.data() + from, json.data() + end, v);
  return d(v);
}

std::string json_text(const std::string& json, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\": \"";
  const std::size_t at = json.find(quoted);
  if (at == std::string::npos) return {};
  const std::size_t from = at + quoted.size();
  return json.substr(from, json.find('"', from) - from);
}

// A run with a UTF-8 console unless `console` says otherwise.
Outcome check(const Deck& k, std::vector<std::string> options,
              const char* console = "utf-8") {
  std::vector<std::string> args = {"check"};
  args.insert(args.end(), k.args.begin(), k.args.end());
  args.insert(args.end(), options.begin(), options.end());
  return run_deckprop("",
                      {.env = {{"DECKPROP_CONSOLE", console}}, .args = args});
}

void expect_rel(double got, double want, std::string_view what) {
  EXPECT_NEAR(got, want, 1e-5 * std::fabs(want) + 1e-6) << what;
}

// Each support condition and both sections, at a span and at none, with
// the deck's own X1, moduli and AL1P: in SI units, the handbook's beam
// table.
TEST(CheckJsonTest, ArithmeticOfEachSupportAndSection) {
  struct Beam {
    const char* supports;
    double pos, neg, k;
  };
  const Beam beams[] = {{"1", 1.0 / 8, 0, 5.0 / 384},
                        {"2", 9.0 / 128, 1.0 / 8, 1.0 / 185},
                        {"3", 0.080, 0.100, 0.0069}};
  for (const Deck& k : decks()) {
    const Section s = section_of(k);
    for (const Beam& b : beams) {
      for (const std::string section : {"50t", "full"}) {
        SCOPED_TRACE(k.args[0] + " supports " + b.supports + " " + section);
        const bool full = section == "full";
        const double I = (full ? s.IXM : s.IXME) * 1e-8;   // m4
        const double Zb = (full ? s.ZXM : s.ZXME) * 1e-6;  // m3
        const double Zt = (full ? s.ZXM_top : s.ZXME_top) * 1e-6;
        const double concrete = 24e3 * (0.100 + s.X1 / 100);  // 100 mm slab
        const double self = 77e3 * (s.AL1P * s.t / s.B0) / 1000;
        const double w = concrete + self + 1470;
        const double EI = 205000e6 * I;
        const double c = std::max(b.pos, b.neg);
        const double spans[] = {
            1000 * std::sqrt(205e6 * std::min(Zb, Zt) / (c * w)),
            1000 * std::cbrt(EI / (b.k * w * 180)),
            1000 * std::pow(0.020 * EI / (b.k * w), 0.25)};
        const double longest =
            std::floor(*std::min_element(std::begin(spans), std::end(spans)) /
                       10) *
            10;

        const Outcome run =
            check(k, {"--slab", "100", "--span", "2400", "--supports",
                      b.supports, "--section", section, "--format", "json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string& j = run.out;
        const double L = 2.4;
        expect_rel(json_number(j, "concrete_N_m2"), concrete, "concrete");
        expect_rel(json_number(j, "self_weight_N_m2"), self, "self-weight");
        expect_rel(json_number(j, "total_N_m2"), w, "total");
        expect_rel(json_number(j, "M_pos_Nm"), b.pos * w * L * L, "M+");
        expect_rel(json_number(j, "M_neg_Nm"), b.neg * w * L * L, "M-");
        const double M = c * w * L * L;
        expect_rel(json_number(j, "bottom_N_mm2"), M / Zb / 1e6, "bottom");
        expect_rel(json_number(j, "top_N_mm2"), M / Zt / 1e6, "top");
        const double delta = b.k * w * std::pow(L, 4) / EI * 1000;
        expect_rel(json_number(j, "deflection_mm"), delta, "deflection");
        EXPECT_EQ(json_number(j, "longest_span_mm"), longest);
        const bool ok =
            std::max(M / std::min(Zb, Zt) / 1e6 / 205,
                     std::max(delta / (2400.0 / 180), delta / 20)) <= 1;
        EXPECT_EQ(json_text(j, "verdict"), ok ? "OK" : "NG");

        // At no span, the longest; it meets every check, 10 mm more not.
        const Outcome at_none =
            check(k, {"--slab", "100", "--supports", b.supports, "--section",
                      section, "--format", "json"});
        ASSERT_EQ(at_none.status, 0) << at_none.err;
        EXPECT_EQ(json_number(at_none.out, "longest_span_mm"), longest);
        // The span checked, after the inputs' (null) span_mm.
        EXPECT_EQ(json_number(at_none.out.substr(at_none.out.find("\"loads\"")),
                              "span_mm"),
                  longest);
        EXPECT_EQ(json_text(at_none.out, "verdict"), "OK");
        for (const double span : {longest, longest + 10}) {
          const Outcome near =
              check(k, {"--slab", "100", "--span",
                        std::to_string(static_cast<int>(span)), "--supports",
                        b.supports, "--section", section, "--format", "json"});
          EXPECT_EQ(json_text(near.out, "verdict"),
                    span == longest ? "OK" : "NG")
              << span;
        }
      }
    }
  }
}

// A row per slab, a column per support condition, each the longest span of
// that one check.
TEST(CheckSpanTableTest, CellsAreTheSingleChecksLongestSpans) {
  const Deck& k = decks()[0];
  const Outcome table = check(
      k, {"--slab", "70:100:10", "--supports", "1,2,3", "--format", "csv"});
  ASSERT_EQ(table.status, 0) << table.err;
  // Each row names its deck: calc's CSV of it, then the span table's.
  std::vector<std::string> calc = {"calc"};
  calc.insert(calc.end(), k.args.begin(), k.args.end());
  calc.insert(calc.end(), {"--format", "csv"});
  const Outcome deck =
      run_deckprop("", {.env = {{"DECKPROP_CONSOLE", "utf-8"}}, .args = calc});
  ASSERT_EQ(deck.status, 0) << deck.err;
  std::istringstream calc_lines(deck.out);
  std::string calc_header, calc_row;
  std::getline(calc_lines, calc_header);
  std::getline(calc_lines, calc_row);
  calc_header.pop_back();  // the CR
  calc_row.pop_back();
  std::istringstream lines(table.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with(
      calc_header +
      ",slab_mm,longest_span_1_mm,governing_1,longest_span_2_mm,"
      "governing_2,longest_span_3_mm,governing_3,"))
      << line;
  int rows = 0;
  for (const char* slab : {"70", "80", "90", "100"}) {
    ASSERT_TRUE(std::getline(lines, line));
    ++rows;
    ASSERT_TRUE(line.starts_with(calc_row + ",")) << line;
    std::vector<std::string> cells;
    std::istringstream cut(
        line.substr(calc_row.size() + 1, line.size() - calc_row.size() - 2));
    for (std::string c; std::getline(cut, c, ',');) cells.push_back(c);
    ASSERT_GE(cells.size(), 7u) << line;
    EXPECT_EQ(cells[0], slab);
    for (int s = 1; s <= 3; ++s) {
      const Outcome one = check(k, {"--slab", slab, "--supports",
                                    std::to_string(s), "--format", "json"});
      EXPECT_EQ(std::to_string(
                    static_cast<int>(json_number(one.out, "longest_span_mm"))),
                cells[static_cast<std::size_t>(2 * s - 1)])
          << slab << " supports " << s;
      EXPECT_EQ(json_text(one.out, "longest_span_by"),
                cells[static_cast<std::size_t>(2 * s)]);
    }
  }
  EXPECT_EQ(rows, 4);
  EXPECT_FALSE(std::getline(lines, line));
}

// Every output states the inputs and defaults it used and the formulas.
TEST(CheckOutputTest, EveryFormatStatesTheInputsAndDefaults) {
  const Deck& k = decks()[0];
  const Outcome report = check(k, {"--slab", "80"});
  ASSERT_EQ(report.status, 0) << report.err;
  for (const char* said :
       {"slab above the deck", "80 mm", "24 kN/m3", "1470 N/m2", "205000 N/mm2",
        "205 N/mm2", "L/180", "20 mm", "simple span", "5wL^4/(384EI)",
        "50t effective section", "X1 (the groove)", "77 kN/m3",
        "rounded down to 10 mm", "engineer's to set", "both fibres"}) {
    EXPECT_NE(report.out.find(said), std::string::npos) << said;
  }
  const Outcome json =
      check(k, {"--slab", "80", "--fb", "none", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  for (const char* key :
       {"\"concrete_kN_m3\": 24", "\"construction_N_m2\": 1470",
        "\"young_N_mm2\": 205000", "\"fb_N_mm2\": null",
        "\"deflection_ratio\": 180", "\"deflection_max_mm\": 20",
        "\"self_weight\": true", "\"section\": \"50t\"", "\"groove\": 1",
        "\"span_mm\": null", "\"formulas\""}) {
    EXPECT_NE(json.out.find(key), std::string::npos) << key;
  }
  const Outcome html = check(k, {"--slab", "80", "--format", "html"});
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_NE(html.out.find("<section class=\"check\">"), std::string::npos);
  EXPECT_NE(html.out.find("data-verdict=\"OK\""), std::string::npos);
  EXPECT_NE(html.out.find("engineer&apos;s to set"), std::string::npos);
}

// The check's sheet has calc's title block: what is given, and today's
// date (taken here from the clock, as an engineer reads it) when none is.
TEST(CheckOutputTest, TheSheetsTitleBlockIsCalcs) {
  const Deck& k = decks()[0];
  const Outcome given =
      check(k, {"--slab", "80", "--format", "html", "--project", "P-7 <east>",
                "--author", "A. Author", "--checker", "C. Checker", "--date",
                "2026-01-31"});
  ASSERT_EQ(given.status, 0) << given.err;
  for (const char* cell : {"data-title=\"PROJECT\">P-7 &lt;east&gt;</td>",
                           "data-title=\"AUTHOR\">A. Author</td>",
                           "data-title=\"CHECKER\">C. Checker</td>",
                           "data-title=\"DATE\">2026-01-31</td>"}) {
    EXPECT_NE(given.out.find(cell), std::string::npos) << cell;
  }
  const Outcome table = check(
      k, {"--slab", "80:100:10", "--format", "html", "--date", "2026-02-01"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("data-title=\"DATE\">2026-02-01</td>"),
            std::string::npos);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ASSERT_NE(localtime_r(&now, &local), nullptr);
  char today[11];
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  const Outcome dated = check(k, {"--slab", "80", "--format", "html"});
  EXPECT_NE(dated.out.find("data-title=\"DATE\">" + std::string(today)),
            std::string::npos);
  EXPECT_EQ(
      check(k, {"--slab", "80", "--format", "html", "--date", "31.1.2026"})
          .status,
      2);
  // The title block's options go with the sheet only, for calc as for
  // check: anywhere else they would be said nowhere.
  for (const char* format : {"report", "json", "csv"}) {
    const Outcome c =
        check(k, {"--slab", "80", "--format", format, "--author", "A. Author"});
    EXPECT_EQ(c.status, 2) << format;
    EXPECT_NE(c.err.find("--author is for --format html"), std::string::npos)
        << c.err;
    std::vector<std::string> calc = {"calc"};
    calc.insert(calc.end(), k.args.begin(), k.args.end());
    calc.insert(calc.end(), {"--format", format, "--date", "2026-01-31"});
    const Outcome r = run_deckprop(
        "", {.env = {{"DECKPROP_CONSOLE", "utf-8"}}, .args = calc});
    EXPECT_EQ(r.status, 2) << format;
    EXPECT_NE(r.err.find("--date is for --format html"), std::string::npos)
        << r.err;
  }
}

// What an input method gives reads as its ASCII.
TEST(CheckInputTest, FullWidthReadsAsAscii) {
  const Deck& k = decks()[0];
  const Outcome ascii = check(k, {"--slab", "80", "--self-weight", "off",
                                  "--fb", "none", "--format", "json"});
  const Outcome wide = check(k, {"--slab", "８０", "--self-weight", "ＯＦＦ",
                                 "--fb", "ｎｏｎｅ", "--format", "json"});
  ASSERT_EQ(ascii.status, 0) << ascii.err;
  EXPECT_EQ(wide.status, 0) << wide.err;
  EXPECT_EQ(wide.out, ascii.out);
  // The same typed on a Shift-JIS console.
  const Outcome sjis =
      check(k,
            {"--slab", text::utf8_to_cp932("８０"), "--self-weight",
             text::utf8_to_cp932("ＯＦＦ"), "--fb", "none", "--format", "json"},
            "sjis");
  EXPECT_EQ(sjis.status, 0) << sjis.err;
  EXPECT_EQ(sjis.out, ascii.out);
}

TEST(CheckInputTest, BadInputIsAUsageErrorNamingTheOption) {
  struct Case {
    std::vector<std::string> options;
    const char* option;  // named in the message
  };
  const Case cases[] = {
      {{}, "--slab"},
      {{"--slab", "-5"}, "--slab"},
      {{"--slab", "0"}, "--slab"},
      {{"--slab", "1E99"}, "--slab"},
      {{"--slab", "80", "--span", "x"}, "--span"},
      {{"--slab", "80", "--supports", "4"}, "--supports"},
      {{"--slab", "80", "--supports", "1,5"}, "--supports"},
      {{"--slab", "80", "--section", "half"}, "--section"},
      {{"--slab", "80", "--groove", "3"}, "--groove"},
      {{"--slab", "80", "--self-weight", "maybe"}, "--self-weight"},
      {{"--slab", "80", "--concrete-weight", "0"}, "--concrete-weight"},
      {{"--slab", "80", "--construction-load", "-1"}, "--construction-load"},
      {{"--slab", "80", "--young", "none"}, "--young"},
      {{"--slab", "80", "--fb", "-205"}, "--fb"},
      {{"--slab", "80", "--deflection-ratio", "0"}, "--deflection-ratio"},
      {{"--slab", "80", "--deflection-max", "nan"}, "--deflection-max"},
      {{"--slab", "0:100000:1"}, "--slab"},  // 100,001 rows
      {{"--slab", "100:70:10"}, "--slab"},
      {{"--slab", "70:100:10", "--span", "2000"}, "--span"},
      {{"--slab", "80", "--fb", "none", "--deflection-ratio", "none",
        "--deflection-max", "none"},
       "--fb"},
  };
  const Deck& k = decks()[0];
  for (const Case& c : cases) {
    const Outcome run = check(k, c.options);
    std::string shown;
    for (const std::string& o : c.options) shown += o + " ";
    EXPECT_EQ(run.status, 2) << shown << run.err;
    EXPECT_TRUE(run.err.starts_with("deckprop: " + std::string(c.option)))
        << shown << run.err;
    EXPECT_TRUE(run.out.empty()) << shown;
  }
  // A step of 10,000 rows is not too many.
  const Outcome most = check(k, {"--slab", "1:10000:1", "--format", "csv"});
  EXPECT_EQ(most.status, 0) << most.err;
}

// The check's numbers are read as calc reads a dimension, and refused in
// its words; no construction load (0 or none) is a load case, not an error.
TEST(CheckInputTest, NumbersAreReadAndRefusedAsCalcReadsThem) {
  const Deck& k = decks()[0];
  struct Case {
    std::vector<std::string> options;
    const char* words;  // calc's, for the same text as --t
  };
  const Case cases[] = {
      {{"--slab", "1,5"}, "--slab: '1,5': a comma ends the number"},
      {{"--slab", "80", "--span", "2833.3333333"},
       "--span: '2833.3333333' runs past the dimension's field of 10 bytes"},
      {{"--slab", "80", "--fb", "2,05"}, "--fb: '2,05': a comma ends"},
  };
  for (const Case& c : cases) {
    const Outcome r = check(k, c.options);
    EXPECT_EQ(r.status, 2) << c.words;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
  }
  for (const char* none : {"0", "none", "０"}) {
    const Outcome r = check(
        k, {"--slab", "80", "--construction-load", none, "--format", "json"});
    ASSERT_EQ(r.status, 0) << none << r.err;
    EXPECT_NE(r.out.find("\"construction_N_m2\": 0,"), std::string::npos)
        << r.out;
    // w is the concrete and the deck alone: 24 kN/m3 x (80 + 10 X1) mm and
    // 77 kN/m3 x AL1P x t / B0, from the deck's own figures.
    const Section f = section_of(k);
    const double w =
        24e3 * (80 + 10 * f.X1) / 1e3 + 77e3 * f.AL1P * f.t / f.B0 / 1e3;
    const std::size_t at = r.out.find("\"total_N_m2\": ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(r.out.substr(at + 14)), w, w * 1e-6) << none;
  }
  EXPECT_EQ(check(k, {"--slab", "80", "--construction-load", "-1"}).status, 2);
}

TEST(CheckInputTest, AFaultingDeckGivesTheDialoguesCode) {
  // IPS = W / B0 * IP overflows for a sheet 3E38 mm wide.
  Deck wide = decks()[0];
  wide.args[4] = "3E38";
  const Outcome run = check(wide, {"--slab", "80"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "deckprop: M6104 floating-point error: overflow\n");
}

// A limit no span meets is an answer: span 0, its limit named.
TEST(CheckInputTest, AnUnreachableLimitIsSpanZero) {
  // 5 GN/m2 of construction load: the stress limit allows 2 mm or so.
  const Outcome run = check(decks()[0], {"--slab", "80", "--construction-load",
                                         "5E9", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(json_number(run.out, "longest_span_mm"), 0);
  EXPECT_EQ(json_text(run.out, "governing"), "stress_bottom");
  EXPECT_EQ(json_text(run.out, "verdict"), "NG");
}

}  // namespace
}  // namespace e2e
