// The span check's sections of the HTML report: every line of the check
// as a row, the verdict marked for the style sheet, the formulas and the
// words on the limits, a fault said; the span table a row per slab and a
// column per support condition; and a name that could be markup escaped.
#include "render/html/check_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/draw/svg_writer.h"
#include "text/check_lines.h"

namespace html {
namespace {

// A section the check can work through without a fault; a test that wants a fault spoils one field
// of its own copy. Units differ from field to field, as the suffixes tell: lengths come in both cm
// and mm.
core::SpanSection section() {
  core::SpanSection s;
  s.X1_cm = 2.5f;
  s.X2_cm = 2.5f;
  s.IXM_cm4 = 150;
  s.ZXM_cm3 = 38;
  s.ZXM_top_cm3 = 44;
  s.IXME_cm4 = 140;
  s.ZXME_cm3 = 36;
  s.ZXME_top_cm3 = 38;
  s.AL1P_mm = 297;
  s.t_mm = 1.2f;
  s.B0_mm = 200;
  return s;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". A tag such as "<tr>" cannot overlap itself, so for tags this is the plain number
// of them.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The expected rows come from text::check_lines on the same inputs and result, so the page is held
// to the text form of the check and a line added there must show up here.
TEST(CheckSection, EveryLineOfTheCheckIsARow) {
  core::SpanCheckInputs in;
  in.slab_mm = 80;
  in.deflection_max_mm.reset();
  const core::SpanCheckResult r = core::check_span(section(), in);
  const std::string page = check_section_html({&in, &r});
  const std::vector<text::CheckLine> lines = text::check_lines(in, r);
  for (const text::CheckLine& l : lines) {
    // Label and value are escaped as the page escapes them and matched up to the closing tag, so a
    // cell that merely begins with the text does not pass.
    std::string label = "<tr><th>";
    label.append(draw::xml_escape(l.label)).append("</th>");
    std::string value = ">";
    value.append(draw::xml_escape(l.value)).append("</td>");
    EXPECT_NE(page.find(label), std::string::npos) << l.label;
    EXPECT_NE(page.find(value), std::string::npos) << l.label << " " << l.value;
  }
  // Equality also rules out surplus rows, such as a heading row, which the searches above would
  // not notice.
  EXPECT_EQ(count(page, "<tr>"), lines.size());
  EXPECT_NE(page.find("data-verdict=\"OK\""), std::string::npos);
  EXPECT_NE(page.find("5wL^4/(384EI)"), std::string::npos);
  EXPECT_NE(page.find("engineer&apos;s to set"), std::string::npos);
  EXPECT_NE(page.find("both fibres"), std::string::npos);
}

TEST(CheckSection, AFaultIsSaidAndOnlyTheInputsShown) {
  core::SpanSection broken = section();
  broken.ZXME_cm3 = 0;  // the stress divides by it
  core::SpanCheckInputs in;
  in.slab_mm = 80;
  in.span_mm = 2000;
  const core::SpanCheckResult r = core::check_span(broken, in);
  // Stops here if the spoiled section no longer faults, since the expectations below would then
  // describe an ordinary result.
  ASSERT_NE(r.fault, core::Fault::kNone);
  const std::string page = check_section_html({&in, &r});
  EXPECT_NE(page.find("class=\"fault\""), std::string::npos);
  EXPECT_EQ(page.find("data-verdict"), std::string::npos);
  EXPECT_EQ(count(page, "<tr>"), text::check_lines(in, r).size());
}

TEST(CheckSection, SpanTableIsARowPerSlabAndAColumnPerSupport) {
  core::SpanCheckInputs in;
  const std::vector<float> slabs = {70, 80, 90};
  const std::vector<core::Supports> supports = {core::Supports::kOne,
                                                core::Supports::kThree};
  // Indexed by slab first and support second, the order in which span_table_section_html receives
  // the two lists.
  std::vector<std::vector<core::SpanCheckResult>> longest;
  for (const float slab : slabs) {
    longest.emplace_back();
    for (const core::Supports s : supports) {
      in.slab_mm = slab;
      in.supports = s;
      longest.back().push_back(core::check_span(section(), in));
    }
  }
  const std::string page =
      span_table_section_html({&in, slabs, supports, &longest});
  const std::size_t table = page.find("<table class=\"span-table\">");
  ASSERT_NE(table, std::string::npos);
  // Cut down to the one table, so that rows elsewhere in the section are not counted.
  const std::string body =
      page.substr(table, page.find("</table>", table) - table);
  // One heading row and three slabs make 4 rows; three slabs by two supports make 6 value cells.
  EXPECT_EQ(count(body, "<tr>"), 1 + slabs.size());
  EXPECT_EQ(count(body, "<td class=\"value\""), slabs.size() * supports.size());
  EXPECT_NE(body.find("continuous over 3 equal spans"), std::string::npos);
  EXPECT_NE(body.find("<tr><th>80</th>"), std::string::npos);
}

}  // namespace
}  // namespace html
