#include "text/glossary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/figure_table.h"

namespace {

std::string manual() {
  std::ifstream in(std::string(DECKPROP_SOURCE_DIR) + "/doc/deckprop.1",
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// roff's hyphen: "2-THETA" is written "2\-THETA".
std::string roff(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

// Every figure a glossary entry explains is a figure of the table (a name
// misspelt there would leave a figure unexplained on the page and sheet).
TEST(Glossary, NamesFiguresOfTheTable) {
  std::set<std::string_view> names;
  for (const auto& f : core::steel_figure_table()) names.insert(f.name);
  for (const auto& f : core::coated_figure_table()) names.insert(f.name);
  for (const text::GlossaryEntry& e : text::glossary()) {
    std::string_view rest = e.figures;
    EXPECT_FALSE(rest.empty()) << e.symbol;
    EXPECT_FALSE(e.japanese.empty() || e.english.empty()) << e.symbol;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      EXPECT_TRUE(names.contains(rest.substr(0, blank)))
          << e.symbol << ": " << rest.substr(0, blank);
      rest = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
    }
  }
}

// The manual's SYMBOLS section says what the glossary says, entry for
// entry and in its order.
TEST(Glossary, TheManualGivesItsWords) {
  const std::string page = manual();
  const std::size_t begin = page.find(".SH SYMBOLS\n");
  ASSERT_NE(begin, std::string::npos);
  const std::string section =
      page.substr(begin, page.find("\n.SH ", begin + 1) + 1 - begin);
  std::size_t at = 0, entries = 0;
  for (const text::GlossaryEntry& e : text::glossary()) {
    std::string item =
        ".TP\n.B " + roff(e.symbol) + "\n" + std::string(e.english);
    if (!e.unit.empty()) item += " (" + std::string(e.unit) + ")";
    item += ".\n";
    const std::size_t found = section.find(item, at);
    EXPECT_NE(found, std::string::npos) << item;
    if (found != std::string::npos) at = found + item.size();
    ++entries;
  }
  std::size_t items = 0;
  for (std::size_t p = section.find(".TP\n"); p != std::string::npos;
       p = section.find(".TP\n", p + 1)) {
    ++items;
  }
  EXPECT_EQ(items, entries);
}

}  // namespace
