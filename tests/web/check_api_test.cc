// /api/check without a socket: the check of the profile as the core makes
// it, the span table, where a refused parameter's error belongs, a fault's
// status, and the span panel's files on the page.
#include "web/serve/check_api.h"

#include <gtest/gtest.h>

#include <string>

#include "core/span_check.h"
#include "core/steel_profiles.h"
#include "core/steel_section.h"
#include "core/top_fibre.h"
#include "text/shortest_float.h"
#include "web/serve/api.h"
#include "web/serve/page.h"

namespace serve {
namespace {

// Must describe the same deck as core_test::worked_profile("DECK"): the tests send this query and
// compare the answer with figures core_check() works out from that profile, so a dimension changed
// in one alone breaks them.
constexpr std::string_view kProfile =
    "family=steel&t=1.2&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25";

// The last member is the body, left empty because a GET puts its whole input in the target.
Answer get(const std::string& target) { return answer({"GET", target, ""}); }

// The core's check of kProfile's deck with the slab, at the supports.
core::SpanCheckResult core_check(float slab, core::Supports supports) {
  // The order matters: find_top_fibre_moduli() takes the figures of evaluate_steel_deck() and
  // returns nothing used here, so it has to run before span_section() reads p and f.
  core::DeckProfile p = core_test::worked_profile("DECK");
  core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  core::find_top_fibre_moduli(p, f);
  // Only slab and supports are set; the rest keep the struct's defaults. The requests compared
  // with this leave out span, section and fb as well, so both sides must default alike.
  core::SpanCheckInputs in;
  in.slab_mm = slab;
  in.supports = supports;
  return core::check_span(core::span_section(p, f).section, in);
}

TEST(CheckApi, TheCoresCheckAndTheSpanTable) {
  // Each full-width digit is three bytes of UTF-8: EF BC 98 is U+FF18 and EF BC 90 is U+FF10. The
  // answer must equal the core's for a slab of 80.
  const Answer one = get("/api/check?" + std::string(kProfile) +
                         "&slab=%EF%BC%98%EF%BC%90&supports=2");  // "８０"
  ASSERT_EQ(one.status, 200) << one.body;
  EXPECT_EQ(one.content_type, "application/json; charset=utf-8");
  const core::SpanCheckResult c = core_check(80, core::Supports::kTwo);
  // The expected number is written by shortest_text(), so the match is on the text of the float
  // and not within a tolerance.
  EXPECT_NE(one.body.find("\"longest_span_mm\": " +
                          text::shortest_text(c.longest_span_mm)),
            std::string::npos)
      << one.body;
  EXPECT_NE(
      one.body.find("\"total_N_m2\": " + text::shortest_text(c.total_N_m2)),
      std::string::npos);

  // The slab range reads first:last:step with both ends in it, so 70:90:10 gives 70, 80 and 90;
  // the supports are a list, giving two spans for each slab.
  const Answer table = get("/api/check?" + std::string(kProfile) +
                           "&slab=70:90:10&supports=1,3");
  ASSERT_EQ(table.status, 200) << table.body;
  for (const float slab : {70.0f, 80.0f, 90.0f}) {
    // The table's JSON has no space after its colons, unlike the single check's. Slab and first
    // span are matched as one string, which ties the span to its slab and puts supports 1 first.
    const std::string cells =
        "{\"slab_mm\":" + text::shortest_text(slab) + ",\"spans\":[" +
        "{\"supports\":1,\"longest_span_mm\":" +
        text::shortest_text(
            core_check(slab, core::Supports::kOne).longest_span_mm);
    EXPECT_NE(table.body.find(cells), std::string::npos) << cells;
    EXPECT_NE(
        table.body.find(
            "{\"supports\":3,\"longest_span_mm\":" +
            text::shortest_text(
                core_check(slab, core::Supports::kThree).longest_span_mm)),
        std::string::npos);
  }
}

TEST(CheckApi, ARefusedParameterIsNamed) {
  struct Case {
    std::string query;
    int status;
    const char* field;  // "" for none
  };
  const std::string p(kProfile);
  // One bad entry refuses a whole list, as in supports=1,4. The range 0:100000:1 would ask for
  // 100001 slabs.
  const Case cases[] = {
      {p, 400, "slab"},
      {p + "&slab=-5", 400, "slab"},
      {p + "&slab=80&span=x", 400, "span"},
      {p + "&slab=80&supports=4", 400, "supports"},
      {p + "&slab=80&supports=1,4", 400, "supports"},
      {p + "&slab=80&section=half", 400, "section"},
      {p + "&slab=80&fb=0", 400, "fb"},
      {p + "&slab=0:100000:1", 400, "slab"},
      {p + "&slab=80&colour=red", 400, "colour"},
      {"family=steel&t=x&w=600&h=75&b0=200&b1=118&b2=58&f0=20&d=25&slab=80",
       400, "t"},
      // W 3E38: IPS = W / B0 * IP overflows.
      {"family=steel&t=1.2&w=3E38&h=75&b0=200&b1=118&b2=58&f0=20&d=25&"
       "slab=80",
       422, ""},
  };
  for (const Case& c : cases) {
    const Answer a = get("/api/check?" + c.query);
    EXPECT_EQ(a.status, c.status) << c.query << a.body;
    // An error without a field carries a bare JSON null, not an empty string in quotes.
    const std::string field =
        *c.field == '\0' ? "\"field\": null"
                         : "\"field\": \"" + std::string(c.field) + "\"";
    EXPECT_NE(a.body.find(field), std::string::npos) << c.query << a.body;
  }
  // Takes the last case by position, so the overflowing profile must stay at the end of the array.
  EXPECT_NE(get("/api/check?" + std::end(cases)[-1].query).body.find("M6104"),
            std::string::npos);
  // A refused profile is refused as /api/calc refuses it: every problem.
  const std::string bad =
      "family=steel&t=x&w=600&h=-1&b0=200&b1=118&b2=58&f0=20&d=25";
  // Both t and h are wrong here while the slab is good, so the two addresses have the same
  // problems to report and their bodies can be compared whole.
  const Answer calc = get("/api/calc?" + bad);
  const Answer check = get("/api/check?" + bad + "&slab=80");
  EXPECT_EQ(check.status, calc.status);
  EXPECT_EQ(check.body, calc.body);
  EXPECT_NE(check.body.find("\"problems\": ["), std::string::npos);
}

TEST(CheckApi, ThePageLoadsThePanel) {
  const Answer script = get("/check_panel.js");
  EXPECT_EQ(script.status, 200);
  EXPECT_EQ(script.content_type, "text/javascript; charset=utf-8");
  EXPECT_EQ(script.body, check_panel_script());
  EXPECT_NE(script.body.find("/api/check?"), std::string::npos);
  EXPECT_EQ(get("/check_panel.css").content_type, "text/css; charset=utf-8");
  const std::string_view page = page_html();
  // With defer the script runs once the document is parsed, so the panel's section exists by then
  // wherever the tag stands.
  EXPECT_NE(page.find("<script src=\"/check_panel.js\" defer>"),
            std::string_view::npos);
  EXPECT_NE(page.find("<section id=\"check-panel\">"), std::string_view::npos);
}

}  // namespace
}  // namespace serve
