#include "render/draw/deck_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/coated_section.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "render/draw/report_text.h"
#include "render/draw/svg_writer.h"
#include "render/draw/test_profiles.h"

namespace draw {
namespace {

using draw_test::kProfiles;
using draw_test::profile;

TEST(XmlEscape, MarkupCharactersAndBadBytes) {
  struct Case {
    std::string_view in, out;
  };
  // clang-format off
  const Case cases[] = {
      {"B1 < B2 & \"x\" 'y' >", "B1 &lt; B2 &amp; &quot;x&quot; &apos;y&apos; &gt;"},
      {"断面", "断面"},                            // UTF-8 kept
      {"a\x01" "b", "a\xEF\xBF\xBD" "b"},          // control character
      {"\xFF", "\xEF\xBF\xBD"},                    // not a lead byte
      {"\xE6\x96", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // cut sequence
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(xml_escape(c.in), c.out) << c.in;
}

TEST(SvgNumber, ThreeDecimalsAtMost) {
  struct Case {
    double v;
    std::string_view text;
  };
  // clang-format off
  const Case cases[] = {
      {12.5, "12.5"}, {-0.0004, "0"}, {1e7, "10000000"}, {0.0005, "0.001"},
      {-75, "-75"}, {1.23449, "1.234"}, {2e8, "200000000"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(svg_number(c.v), c.text) << c.v;
}

// The numbers of an attribute: "0 -97 320 200" -> {0, -97, 320, 200}.
std::vector<double> numbers(const std::string& svg, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = svg.find(key);
  EXPECT_NE(at, std::string::npos) << name;
  if (at == std::string::npos) return {};
  const std::string value = svg.substr(
      at + key.size(), svg.find('"', at + key.size()) - at - key.size());
  std::vector<double> out;
  const char* s = value.c_str();
  char* end = nullptr;
  for (double v = std::strtod(s, &end); end != s; v = std::strtod(s, &end)) {
    out.push_back(v);
    s = end;
  }
  return out;
}

// The scale's denominator in the title block: ">1:20 " -> 20.
double scale(const std::string& svg) {
  const std::size_t at = svg.find(">1:");
  EXPECT_NE(at, std::string::npos);
  return at == std::string::npos ? 0
                                 : std::strtod(svg.c_str() + at + 3, nullptr);
}

TEST(DeckDrawing, ToScaleInMillimetres) {
  for (const auto& d : kProfiles) {
    for (View view : {View::kPitch, View::kSheet}) {
      SCOPED_TRACE(d.what);
      const core::DeckProfile p = profile(d);
      const Drawing drawing =
          draw_steel_deck(p, core::evaluate_steel_deck(p), view);
      ASSERT_EQ(drawing.problem, "");
      const std::string& svg = drawing.svg;
      const std::vector<double> box = numbers(svg, "viewBox");
      ASSERT_EQ(box.size(), 4U);
      // The box holds the whole plate, from the underside (y = 0, written
      // as -0) to the top face (y = H, written -H).
      EXPECT_LT(box[1], -d.H);
      EXPECT_GT(box[1] + box[3], 0);
      EXPECT_LT(box[0], view == View::kPitch ? -d.B0 / 2 : -d.B0 / 2 - d.F0);
      // width × n = the box's width, with n the scale in the title block.
      const double n = scale(svg);
      ASSERT_GE(n, 1);
      EXPECT_NEAR(numbers(svg, "width")[0] * n, box[2], 1e-3 * box[2]);
      EXPECT_NEAR(numbers(svg, "height")[0] * n, box[3], 1e-3 * box[3]);
      EXPECT_LE(numbers(svg, "width")[0], 260);  // fits a landscape A4
      EXPECT_NE(svg.find("width=\""), std::string::npos);
      EXPECT_NE(svg.find("mm\""), std::string::npos);
    }
  }
}

TEST(DeckDrawing, LabelsWithTheReportsRounding) {
  const core::DeckProfile p = profile(kProfiles[0]);
  const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  const std::string svg = draw_steel_deck(p, f, View::kSheet).svg;
  // One unit on the drawing: the centroids' heights in mm too.
  char cy0[32], cy0e[32];
  std::snprintf(cy0, sizeof cy0, "CY0 = %.3f mm", 10 * double{f.section.CY0});
  std::snprintf(cy0e, sizeof cy0e, "CY0E = %.3f mm", 10 * double{f.CY0E});
  for (std::string_view label :
       {std::string_view(cy0), std::string_view(cy0e),
        std::string_view(">H 75.00<"), std::string_view(">B0 200.00<"),
        std::string_view(">B1 118.00<"), std::string_view(">B2 58.00<"),
        std::string_view(">t 1.20<"), std::string_view(">W 600.00<"),
        std::string_view(">F 20.00<"), std::string_view(">D 25.00<"),
        std::string_view(">TEST DECK<"), std::string_view(">DECK<"),
        std::string_view("1.20 mm")}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
}

// The web's angle, the bend radii (inner t, outer 2t), the leading zero of
// a figure under 1, the title and the date the front-end gives.
TEST(DeckDrawing, CallsOutAngleRadiiTitleAndDate) {
  const core::DeckProfile p = profile(kProfiles[2]);  // t 0.8
  const core::SteelDeckFigures f = core::evaluate_steel_deck(p);
  const std::string svg =
      draw_steel_deck(p, f, View::kPitch, {.date = "2026-12-21"}).svg;
  char angle[40];
  std::snprintf(angle, sizeof angle, ">2-THETA %.2f\u00B0<",
                double{f.degrees.TH2});
  for (std::string_view label :
       {std::string_view(angle), std::string_view(">t 0.80<"),
        std::string_view(">R 0.80 / 1.60<"), std::string_view(">2026-12-21<"),
        std::string_view("0.80 mm"), std::string_view(">mm<")}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(svg.find(">t .80<"), std::string::npos);
  EXPECT_EQ(svg.find(" cm"), std::string::npos);
}

TEST(DeckDrawing, DetailShowsThePlateAtLeast5mmThick) {
  struct Case {
    double t;
    std::string_view scale, view_width;  // 26 mm of paper at that scale
  };
  // clang-format off
  const Case cases[] = {
      {1.2, ">A  5:1<",  " 5.2 "},   // 6 mm
      {0.8, ">A  10:1<", " 2.6 "},   // 4 mm at 5:1 is too thin
      {2.5, ">A  2:1<",  " 13 "},    // exactly 5 mm
      {6.0, ">A  1:1<",  " 26 "},
  };
  // clang-format on
  for (const Case& c : cases) {
    draw_test::Dimensions d = kProfiles[0];
    d.t = c.t;
    d.H = 150;  // room for the thickest
    const core::DeckProfile p = profile(d);
    const std::string svg =
        draw_steel_deck(p, core::evaluate_steel_deck(p), View::kPitch).svg;
    EXPECT_NE(svg.find(c.scale), std::string::npos) << c.t;
    // The detail's own viewBox, the second one.
    const std::size_t inner = svg.find("viewBox", svg.find("viewBox") + 1);
    ASSERT_NE(inner, std::string::npos);
    const std::string box = svg.substr(inner, svg.find('"', inner + 9) - inner);
    EXPECT_NE((box + " ").find(c.view_width), std::string::npos)
        << c.t << ": " << box;
  }
}

TEST(DeckDrawing, CoatedDeckShowsItsCoatingAndGrade) {
  const core::DeckProfile p = profile(kProfiles[0], "KEYS", "", "ZPK200");
  const core::CoatedDeckFigures f =
      core::evaluate_coated_deck(p, core::grade_allowance(p.grade).Teq);
  const std::string svg = draw_coated_deck(p, f, View::kPitch).svg;
  EXPECT_NE(svg.find(std::string(kCoatingColour)), std::string::npos);
  EXPECT_NE(svg.find(">ZPK200<"), std::string::npos);
  EXPECT_NE(svg.find(">KEYS<"), std::string::npos);
  const core::DeckProfile steel = profile(kProfiles[0]);
  EXPECT_EQ(
      draw_steel_deck(steel, core::evaluate_steel_deck(steel), View::kPitch)
          .svg.find(std::string(kCoatingColour)),
      std::string::npos);
}

TEST(DeckDrawing, NameIsEscaped) {
  const core::DeckProfile p = profile(kProfiles[0], "DECK", "A&B <\"x\"> \x01");
  const std::string svg =
      draw_steel_deck(p, core::evaluate_steel_deck(p), View::kPitch).svg;
  EXPECT_NE(svg.find("A&amp;B &lt;&quot;x&quot;&gt; \xEF\xBF\xBD"),
            std::string::npos);
  EXPECT_EQ(svg.find("A&B"), std::string::npos);
}

TEST(DeckDrawing, FaultOrAbsurdProfileDrawsNothingOrLittle) {
  draw_test::Dimensions no_height = kProfiles[0];
  no_height.H = 0;
  const core::DeckProfile flat = profile(no_height);
  const core::SteelDeckFigures faulted = core::evaluate_steel_deck(flat);
  ASSERT_FALSE(faulted.ok());
  const Drawing none = draw_steel_deck(flat, faulted, View::kPitch);
  EXPECT_EQ(none.svg, "");
  EXPECT_NE(none.problem, "");

  // A pitch of 10 km draws, at a scale that fits, in a few kilobytes: one
  // pitch needs 10 km / 1:100000 = 100 mm of the 112 mm a drawing is given
  // beside its margins, three pitches 150 mm at 1:200000 of 192.
  draw_test::Dimensions wide = kProfiles[0];
  wide.B0 = 1e7;
  wide.W = 3e7;
  const core::DeckProfile huge = profile(wide);
  struct Case {
    View view;
    std::string_view scale;
  };
  for (const Case c :
       {Case{View::kPitch, ">1:100000 "}, Case{View::kSheet, ">1:200000 "}}) {
    const Drawing d =
        draw_steel_deck(huge, core::evaluate_steel_deck(huge), c.view);
    ASSERT_EQ(d.problem, "");
    EXPECT_LT(d.svg.size(), 64U * 1024);
    EXPECT_NE(d.svg.find(c.scale), std::string::npos) << c.scale;
  }
}

TEST(FaultText, EveryFault) {
  struct Case {
    core::Fault fault;
    std::string_view text;
  };
  // clang-format off
  const Case cases[] = {
      {core::Fault::kInvalid,      "M6101 floating-point error: invalid"},
      {core::Fault::kDivideByZero, "M6103 floating-point error: divide by 0"},
      {core::Fault::kOverflow,     "M6104 floating-point error: overflow"},
      {core::Fault::kSqrtDomain,   "M6201 sqrt: DOMAIN error"},
      {core::Fault::kAsinDomain,   "M6201 asin: DOMAIN error"},
      {core::Fault::kNone,         ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(fault_text(c.fault), c.text);
}

TEST(FieldText, TheReportsFieldWithoutItsBlanks) {
  struct Case {
    float v;
    int w, d;
    std::string_view text;
  };
  // clang-format off
  const Case cases[] = {
      {0.8512f, 8, 5, ".85120"},   // no 0 before the point
      {118, 6, 2, "118.00"},
      {1e9f, 6, 2, "******"},      // does not fit
      {-0.00004f, 8, 4, ".0000"},  // a field showing zero has no sign
      {-1.25f, 7, 3, "-1.250"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(field_text(c.v, c.w, c.d), c.text) << c.v;
  }
}

}  // namespace
}  // namespace draw
