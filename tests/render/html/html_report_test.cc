#include "render/html/html_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/coated_section.h"
#include "core/figure_table.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "render/draw/test_profiles.h"

namespace html {
namespace {

using draw_test::kProfiles;
using draw_test::profile;

std::size_t count(const std::string& s, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t i = s.find(what); i != std::string::npos;
       i = s.find(what, i + 1)) {
    ++n;
  }
  return n;
}

// The text of the value cell of figure `name`.
std::string cell(const std::string& page, std::string_view name) {
  const std::string key = "data-figure=\"" + std::string(name) + "\">";
  const std::size_t at = page.find(key);
  if (at == std::string::npos) return "<absent>";
  const std::size_t value = at + key.size();
  return page.substr(value, page.find('<', value) - value);
}

TEST(HtmlReport, WorkedSteelDeckShowsTheFiguresWorkedByHand) {
  const core::DeckProfile p = profile(kProfiles[0]);
  const std::string page = write_html_report(p, core::evaluate_steel_deck(p));
  // Worked by hand (the computation's tests), shown in the report's fields.
  struct Case {
    std::string_view name, worked;  // to as many digits as worked
  };
  // clang-format off
  const Case cases[] = {
      {"CY0", "4.0480"}, {"CY0E", "3.8189"}, {"IX", "30.824"}, {"ZX", "7.6147"},
      {"AL1P", "297.21"}, {"AL", "278.41"}, {"A0", "3.5665"}, {"A0E", "3.3409"},
      {"A1", "64.058"}, {"X1", "3.2029"}, {"TH2", "67.347"}, {"TH", "33.674"},
      {"t", "1.20"}, {"W", "600.00"}, {"B2", "58.00"}, {"F0", "20.00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string shown = cell(page, c.name);
    const std::string worked(c.worked);
    const std::size_t point = worked.find('.');
    const double half_unit =
        0.5 * std::pow(10.0, -static_cast<double>(worked.size() - point - 1));
    EXPECT_NEAR(std::stod(shown), std::stod(worked), half_unit * 1.0001)
        << c.name << ": " << shown;
    // The report's field: as many decimals as its Fw.d has.
    for (const auto& g : core::steel_figure_table()) {
      if (g.name != c.name) continue;
      EXPECT_EQ(shown.size() - shown.find('.') - 1,
                static_cast<std::size_t>(g.field.decimals))
          << c.name << ": " << shown;
    }
  }
  // The report's rounding: a value below 1 has no 0 before the point.
  EXPECT_EQ(cell(page, "TANTH").rfind(".", 0), 0U) << cell(page, "TANTH");
}

TEST(HtmlReport, EveryFigureTheReportPrintsOnce) {
  for (std::string_view kind : {"DECK", "KEYS"}) {
    SCOPED_TRACE(kind);
    const core::DeckProfile p = profile(kProfiles[0], kind, "", "ZPK200");
    const core::CoatedDeckFigures f =
        core::evaluate_coated_deck(p, core::grade_allowance(p.grade).Teq);
    const std::string page = write_html_report(p, f);
    // The top fibre's moduli stand beside the report's once they are found.
    core::CoatedDeckFigures with_top = f;
    core::find_top_fibre_moduli(p, with_top);
    ASSERT_TRUE(with_top.top.found);
    const std::string page_with_top = write_html_report(p, with_top);
    for (const auto& g : core::coated_figure_table()) {
      const std::string key = "data-figure=\"" + std::string(g.name) + "\"";
      const std::string beside = "data-extra=\"" + std::string(g.name) + "\"";
      if (g.extra) {
        EXPECT_EQ(count(page, key) + count(page, beside), 0U) << g.name;
        EXPECT_EQ(count(page_with_top, beside), 1U) << g.name;
      } else {
        EXPECT_EQ(count(page, key), g.applies(p) ? 1U : 0U) << g.name;
        EXPECT_EQ(count(page_with_top, key), g.applies(p) ? 1U : 0U) << g.name;
      }
    }
  }
}

TEST(HtmlReport, HeadingsAsEachFamilysReportHasThem) {
  const core::DeckProfile p = profile(kProfiles[0], "DECK", "", "ZPK80");
  const std::string steel = write_html_report(p, core::evaluate_steel_deck(p));
  const std::string coated = write_html_report(
      p, core::evaluate_coated_deck(p, core::grade_allowance(p.grade).Teq));
  for (std::string_view h :
       {"＊＊＊スチ―ル・デッキプレ－トの断面性能＊＊＊",
        "断面性能（１ピッチ当り）：", "***全断面有効時***",
        "***有効幅５０Ｔ***", "断面性能（１枚当り）：",
        "断面性能（１ｍ当り）：", "（技術計算デ－タ－）", "みぞ断面の計算",
        "断面積（幅Ｗ当り）：", "展開幅（１枚当り）：", "種類：", "寸法："}) {
    EXPECT_NE(steel.find(h), std::string::npos) << h;
  }
  for (std::string_view h : {"＊＊＊ソネリカ－・デッキプレ－トの断面性能＊＊＊",
                             "断面性能（１ピッチ当り）:", "***有効幅５０ｔ***",
                             "相当厚さ Teq", "相当板厚  T1", ">ZPK80<"}) {
    EXPECT_NE(coated.find(h), std::string::npos) << h;
  }
  EXPECT_EQ(steel.find("相当厚さ"), std::string::npos);
}

TEST(HtmlReport, SelfContainedWithDrawingAndVersion) {
  const core::DeckProfile p = profile(kProfiles[1], "DECK", "R&D <deep>");
  const std::string page = write_html_report(p, core::evaluate_steel_deck(p));
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0U);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(count(page, "<svg xmlns="), 1U);
  EXPECT_EQ(page.find("<?xml"), std::string::npos);
  // Nothing fetched: the only address is the SVG namespace's name.
  EXPECT_EQ(count(page, "http"), 1U);
  for (std::string_view fetch :
       {"<script", "<link", "src=", "url(", "@import"}) {
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  }
  EXPECT_NE(page.find("deckprop " DECKPROP_VERSION), std::string::npos);
  EXPECT_NE(page.find("@page { size: A4"), std::string::npos);
  EXPECT_NE(page.find("R&amp;D &lt;deep&gt;"), std::string::npos);
  EXPECT_EQ(page.find("R&D"), std::string::npos);
}

TEST(HtmlReport, FaultShowsTheFiguresBeforeItAndNoDrawing) {
  draw_test::Dimensions d = kProfiles[0];
  d.t = 80;  // the sheet width's square root faults; the section does not
  const core::DeckProfile p = profile(d);
  const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  ASSERT_EQ(f.fault, core::Fault::kSqrtDomain);
  const std::string page = write_html_report(p, f);
  EXPECT_NE(page.find("M6201 sqrt: DOMAIN error"), std::string::npos);
  EXPECT_EQ(page.find("<svg"), std::string::npos);
  EXPECT_NE(page.find("data-figure=\"IX\""), std::string::npos);
  EXPECT_NE(page.find("data-figure=\"AW\""), std::string::npos);
  EXPECT_EQ(page.find("data-figure=\"AS\""), std::string::npos);
  EXPECT_EQ(page.find("data-figure=\"A1\""), std::string::npos);

  d.H = 0;  // nothing computed
  const core::DeckProfile flat = profile(d);
  const std::string none =
      write_html_report(flat, core::evaluate_steel_deck(flat));
  EXPECT_NE(none.find("M6103"), std::string::npos);
  EXPECT_EQ(none.find("data-figure=\"IX\""), std::string::npos);
  EXPECT_NE(none.find("data-figure=\"H\""), std::string::npos);
  // The fault in the sheet's language, and no page of technical data that
  // would be empty; the one that has figures keeps its page.
  EXPECT_NE(none.find("計算は浮動小数点の例外で止まりました: M6103"),
            std::string::npos);
  EXPECT_EQ(none.find("class=\"technical\""), std::string::npos);
  EXPECT_NE(page.find("class=\"technical\""), std::string::npos);
}

// The title block a checker signs: what the front-end gives, escaped; the
// deck named on every printed page and the page count in the margins.
TEST(HtmlReport, TitleBlockAndEveryPageNamed) {
  const core::DeckProfile p = profile(kProfiles[0], "KEYS", "SD-75 \"A\"<&>");
  const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  const std::string page = write_html_report(
      p, f, {}, nullptr, nullptr, {"Tower <B>", "Sato & Co", "", "2026-12-21"});
  const auto cell = [&](std::string_view title) {
    const std::string open = "data-title=\"" + std::string(title) + "\">";
    const std::size_t at = page.find(open);
    if (at == std::string::npos) return std::string("(none)");
    return page.substr(at + open.size(),
                       page.find("</td>", at) - at - open.size());
  };
  EXPECT_EQ(cell("PROJECT"), "Tower &lt;B&gt;");
  EXPECT_EQ(cell("AUTHOR"), "Sato &amp; Co");
  EXPECT_EQ(cell("CHECKER"), "");
  EXPECT_EQ(cell("DATE"), "2026-12-21");
  EXPECT_EQ(cell("DECK"), "steel deck KEYS SD-75 &quot;A&quot;&lt;&amp;&gt;");
  EXPECT_EQ(cell("VERSION"), "deckprop " DECKPROP_VERSION);
  // The drawing carries the date too.
  EXPECT_NE(page.find(">2026-12-21</text>"), std::string::npos);
  // Inside the style sheet the name is a CSS string, its quotes and markup
  // characters escaped, so that it cannot end the string or the sheet.
  EXPECT_NE(page.find("@top-left { content: \"steel deck KEYS SD-75 "
                      "\\22 A\\22 \\3c \\26 \\3e \""),
            std::string::npos);
  EXPECT_NE(page.find("counter(page) \" / \" counter(pages)"),
            std::string::npos);
  // The drawing at its own size in mm, no style sheet scaling it.
  EXPECT_EQ(page.find("max-height"), std::string::npos);
  EXPECT_EQ(page.find("width: 100%; height: auto"), std::string::npos);
}

TEST(HtmlReport, ExtraFiguresBesideTheReportsOwnOrAfterThem) {
  const core::DeckProfile p = profile(kProfiles[0]);
  const ExtraFigure extra[] = {{"ZX_top", "cm3", 8.6541f, 8, 4, "ZX"},
                               {"ZXME_top", "cm3", 41.5f, 8, 4, "ZXME"},
                               {"spare", "cm", 1.5f, 6, 2}};
  const std::string page =
      write_html_report(p, core::evaluate_steel_deck(p), extra);
  // In the row of its figure: after the figure's cell, before the row ends.
  const auto row_of = [&](std::string_view figure) {
    const std::size_t at = page.find("data-figure=\"" + std::string(figure));
    return page.substr(at, page.find("</tr>", at) - at);
  };
  EXPECT_NE(row_of("ZX").find(">ZX_top</th><td class=\"value\" "
                              "data-extra=\"ZX_top\">8.6541<"),
            std::string::npos)
      << row_of("ZX");
  EXPECT_NE(row_of("ZXM").find(">41.5000<"), std::string::npos);
  EXPECT_EQ(row_of("ZXS").find("_top"), std::string::npos);
  // Beside nothing: a table after the per-metre one.
  const std::size_t spare = page.find(">spare<");
  ASSERT_NE(spare, std::string::npos);
  EXPECT_NE(page.find(">1.50<", spare), std::string::npos);
  EXPECT_GT(spare, page.find("data-figure=\"ZXME\""));
  EXPECT_LT(spare, page.find("（技術計算デ－タ－）"));
  // (The glossary at the end explains ZX_top among the symbols.)
  const std::size_t glossary = page.find("<section class=\"glossary\">");
  ASSERT_NE(glossary, std::string::npos);
  EXPECT_GT(page.find(">ZX_top<", page.find("data-figure=\"ZXME\"")), glossary);
}

}  // namespace
}  // namespace html
