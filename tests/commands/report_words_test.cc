// The front-ends say in Japanese what the dialogue and its report say: the
// HTML report's words are the legacy report's, read back from its code
// page 932 bytes, and the drawing's title block and legend name the deck,
// its family and the sections with the report's and the dialogue's words
// (the dialogue's as the end-to-end tests hold them).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/report_text.h"
#include "core/grade_table.h"
#include "deck_io/deck_request.h"
#include "e2e/coated_screens.h"
#include "e2e/steel_screens.h"
#include "render/draw/deck_drawing.h"
#include "render/draw/test_profiles.h"
#include "render/html/html_report.h"
#include "text/encoding.h"

namespace commands {
namespace {

using deck_io::DeckRequest;
using deck_io::DeckResult;
using deck_io::Family;

DeckRequest keys_sheet(Family family) {
  DeckRequest r;
  r.family = family;
  r.profile =
      draw_test::profile(draw_test::kProfiles[0], "KEYS", "TEST DECK", "ZPK80");
  r.Teq = core::grade_allowance(r.profile.grade).Teq;
  return r;
}

// The legacy report of the deck, in UTF-8.
std::string legacy_report(const DeckRequest& request,
                          const DeckResult& result) {
  return text::cp932_to_utf8(report_lines(request, result));
}

bool is_ascii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The texts between tags that hold more than ASCII.
std::vector<std::string> japanese_texts(std::string_view markup) {
  std::vector<std::string> texts;
  for (std::size_t at = markup.find('>'); at != std::string_view::npos;
       at = markup.find('>', at + 1)) {
    const std::size_t end = markup.find('<', at);
    if (end == std::string_view::npos) break;
    const std::string_view text = markup.substr(at + 1, end - at - 1);
    if (!is_ascii(text)) texts.emplace_back(text);
  }
  return texts;
}

// The line of `lines` that holds `what`, or "".
std::string line_holding(const std::string& lines, std::string_view what) {
  const std::size_t at = lines.find(what);
  if (at == std::string::npos) return "";
  const std::size_t begin = lines.rfind('\n', at) + 1;  // 0 without one
  return lines.substr(begin, lines.find('\n', at) - begin);
}

// The Japanese of a text: from its first byte beyond ASCII to its last,
// "CY0 全断面 (full section)" -> "全断面".
std::string japanese_of(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) < 0x80) {
    ++first;
  }
  while (last > first && static_cast<unsigned char>(text[last - 1]) < 0x80) {
    --last;
  }
  return std::string(text.substr(first, last - first));
}

TEST(ReportWordsTest, HtmlReportsJapaneseIsTheLegacyReports) {
  for (const Family family : {Family::kSteel, Family::kCoated}) {
    SCOPED_TRACE(deck_io::family_name(family));
    const DeckRequest request = keys_sheet(family);
    DeckResult result;
    deck_io::evaluate(request, result);
    ASSERT_TRUE(result.ok());
    const std::string legacy = legacy_report(request, result);
    std::string page =
        family == Family::kSteel
            ? html::write_html_report(request.profile, result.steel)
            : html::write_html_report(request.profile, result.coated);
    // The drawing has words of its own.
    const std::size_t svg = page.find("<svg");
    ASSERT_NE(svg, std::string::npos);
    page.erase(svg, page.find("</svg>") - svg);
    // So have the sheet's title block and the glossary of its symbols.
    for (const auto& [open, close] :
         {std::pair<std::string_view, std::string_view>{
              "<table class=\"title-block\">", "</table>"},
          {"<section class=\"glossary\">", "</section>"}}) {
      const std::size_t at = page.find(open);
      ASSERT_NE(at, std::string::npos) << open;
      page.erase(at, page.find(close, at) - at);
    }
    // A label over its value carries its unit: "相当厚さ Teq (mm)".
    const auto without_unit = [](std::string text) {
      const std::size_t open = text.rfind(" (");
      if (open == std::string::npos || !text.ends_with(')')) return text;
      const bool ascii = std::all_of(
          text.begin() + static_cast<std::ptrdiff_t>(open) + 2, text.end() - 1,
          [](char c) { return c >= ' ' && c <= '~'; });
      if (ascii) text.erase(open);
      return text;
    };
    std::set<std::string> words;
    for (const std::string& text : japanese_texts(page)) {
      const std::string word = without_unit(text);
      EXPECT_NE(legacy.find(word), std::string::npos) << word;
      words.insert(word);
    }
    // The title, the name's and the dimensions' headings, three of the
    // section properties and their two columns' heads, the technical data's
    // and the grooves', the four worded labels of areas and widths, and the
    // coated deck's four of its equivalent section.
    EXPECT_GE(words.size(), family == Family::kSteel ? 14U : 18U);
  }
}

TEST(ReportWordsTest, DrawingNamesThingsAsTheReportAndTheDialogueDo) {
  const DeckRequest request = keys_sheet(Family::kSteel);
  DeckResult result;
  deck_io::evaluate(request, result);
  const std::string legacy = legacy_report(request, result);
  const std::string svg =
      draw::draw_steel_deck(request.profile, result.steel, draw::View::kPitch)
          .svg;
  const std::vector<std::string> texts = japanese_texts(svg);
  // The Japanese of the drawing's text that ends in `tail`.
  const auto word = [&](std::string_view tail) {
    for (const std::string& t : texts) {
      if (t.ends_with(tail)) return japanese_of(t);
    }
    ADD_FAILURE() << "no text ends in \"" << tail << "\"";
    return std::string("<absent>");
  };
  const std::string title = legacy.substr(0, legacy.find('\n'));
  const std::string name_record = line_holding(legacy, "TEST DECK");

  EXPECT_NE(title.find(word(" (steel deck)")), std::string::npos) << title;
  // The name under the report's heading before it, the word of the
  // dialogue's question; the kind in the word of the kind's question, which
  // is not the name's.
  EXPECT_NE(name_record.find(word(" NAME") + "："), std::string::npos)
      << name_record;
  EXPECT_NE(e2e::steel::kNamePrompt.find(word(" NAME")), std::string::npos);
  EXPECT_NE(e2e::steel::kKindPrompt.find(word(" KIND")), std::string::npos);
  EXPECT_EQ(e2e::steel::kNamePrompt.find(word(" KIND")), std::string::npos);
  EXPECT_NE(e2e::coated::kGradePrompt.find(word(" GRADE")), std::string::npos);
  EXPECT_NE(e2e::steel::kTPrompt.find(word(" t")), std::string::npos);
  // The centroids' sections, as the steel deck's report heads its columns.
  EXPECT_NE(legacy.find(word(" (full section)")), std::string::npos);
  EXPECT_NE(legacy.find(word(" (50t)")), std::string::npos);
}

}  // namespace
}  // namespace commands
