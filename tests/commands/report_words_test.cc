// The front-ends say in Japanese what the dialogue and its report say: the
// HTML report's words are the legacy report's, read back from its code
// page 932 bytes.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/report_text.h"
#include "core/grade_table.h"
#include "deck_io/deck_request.h"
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
    // A label over its value carries its unit: "相当厚さ Teq (mm)".
    const std::regex unit(R"( \([ -~]*\)$)");
    std::set<std::string> words;
    for (const std::string& text : japanese_texts(page)) {
      const std::string word = std::regex_replace(text, unit, "");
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

}  // namespace
}  // namespace commands
