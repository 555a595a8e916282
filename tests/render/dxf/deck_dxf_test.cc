// The DXF drawing: its texts in code page 932, and the plate's outline a
// closed chain of lines and arcs for every test profile, whichever way its
// bends turn, with the bend radii of the section.
#include "render/dxf/deck_dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/coated_section.h"
#include "core/grade_table.h"
#include "core/steel_section.h"
#include "render/draw/test_profiles.h"
#include "render/dxf/dxf_writer.h"

namespace dxf {
namespace {

struct TextCase {
  std::string_view utf8;
  std::string_view dxf;
};

TEST(DxfText, CodePage932AndEscapes) {
  // The bytes of code page 932's table: 板 94C2, 厚 8CFA, ス 8358, チ 8360,
  // ― (U+2015) 815C, ル 838B.
  const TextCase kCases[] = {
      {"B0 200.00", "B0 200.00"},
      {"板厚", "\x94\xC2\x8C\xFA"},
      {"スチ―ル", "\x83\x58\x83\x60\x81\x5C\x83\x8B"},
      // Beyond the code page: by code point.
      {"\xF0\x9F\x98\x80", "\\U+1F600"},
      {"\xC3\xA9", "\\U+00E9"},
      // A line end would end the group's value.
      {"A\nB\tC", "A B C"},
      // "%%" begins a special character (%%c a diameter sign).
      {"%%c", "%%%%%%c"},
      {"50%", "50%"},
  };
  for (const TextCase& c : kCases) {
    EXPECT_EQ(dxf_text(c.utf8), c.dxf) << c.utf8;
  }
}

// One entity of the ENTITIES section: its type and its groups.
struct Entity {
  std::string type;
  std::vector<std::pair<int, std::string>> groups;

  std::string value(int code) const {
    for (const auto& [c, v] : groups) {
      if (c == code) return v;
    }
    return "";
  }
  double number(int code) const { return std::stod(value(code)); }
};

std::vector<Entity> entities(const std::string& dxf) {
  std::istringstream in(dxf);
  std::string code, value;
  std::vector<Entity> out;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(code);
    if (c == 2 && value == "ENTITIES") inside = true;
    if (!inside) continue;
    if (c == 0) {
      if (value == "ENDSEC") break;
      out.push_back({value, {}});
    } else if (!out.empty()) {
      out.back().groups.emplace_back(c, value);
    }
  }
  return out;
}

struct End {
  double x, y;
};

// The ends of the layer's lines and arcs.
std::vector<End> ends(const std::vector<Entity>& all, std::string_view layer,
                      std::vector<double>& radii) {
  std::vector<End> out;
  for (const Entity& e : all) {
    if (e.value(8) != layer) continue;
    if (e.type == "LINE") {
      out.push_back({e.number(10), e.number(20)});
      out.push_back({e.number(11), e.number(21)});
    } else if (e.type == "ARC") {
      const double r = e.number(40);
      radii.push_back(r);
      for (const int code : {50, 51}) {
        const double a = e.number(code) * std::numbers::pi / 180;
        out.push_back(
            {e.number(10) + r * std::cos(a), e.number(20) + r * std::sin(a)});
      }
    }
  }
  return out;
}

// Every end meets exactly one other: the outline is closed and no arc runs
// the wrong way round its centre.
void expect_closed(const std::vector<End>& e, const std::string& what) {
  for (std::size_t i = 0; i < e.size(); ++i) {
    int meets = 0;
    for (std::size_t j = 0; j < e.size(); ++j) {
      if (j != i && std::hypot(e[i].x - e[j].x, e[i].y - e[j].y) < 1e-6) {
        ++meets;
      }
    }
    ASSERT_EQ(meets, 1) << what << ": end " << i << " at " << e[i].x << ", "
                        << e[i].y;
  }
}

TEST(DeckDxf, OutlineClosedWithTheBendRadii) {
  for (const draw_test::Dimensions& d : draw_test::kProfiles) {
    for (const draw::View view : {draw::View::kPitch, draw::View::kSheet}) {
      const core::DeckProfile p = draw_test::profile(d);
      const DxfDrawing steel =
          dxf_steel_deck(p, core::evaluate_steel_deck(p), view);
      ASSERT_EQ(steel.problem, "") << d.what;
      std::vector<double> radii;
      const std::vector<Entity> all = entities(steel.dxf);
      expect_closed(ends(all, kPlateLayer, radii), std::string(d.what));
      // Inner radius t, outer 2t, at every bend.
      for (const double r : radii) {
        EXPECT_TRUE(std::abs(r - d.t) < 1e-6 || std::abs(r - 2 * d.t) < 1e-6)
            << d.what << ": radius " << r;
      }
      EXPECT_GE(radii.size(), 8u) << d.what;

      const core::DeckProfile c =
          draw_test::profile(d, "DECK", "TEST DECK", "ZPK80");
      const DxfDrawing coated = dxf_coated_deck(
          c, core::evaluate_coated_deck(c, core::grade_allowance(c.grade).Teq),
          view);
      ASSERT_EQ(coated.problem, "") << d.what;
      const std::vector<Entity> coated_all = entities(coated.dxf);
      std::vector<double> unused;
      expect_closed(ends(coated_all, kPlateLayer, unused),
                    std::string(d.what) + " coated");
      expect_closed(ends(coated_all, kCoreLayer, unused),
                    std::string(d.what) + " core");
    }
  }
}

TEST(DeckDxf, RefusesWhatTheDrawingRefuses) {
  draw_test::Dimensions d = draw_test::kProfiles[0];
  d.B2 = 1;  // the bends do not fit the groove's bottom
  const core::DeckProfile p = draw_test::profile(d);
  const DxfDrawing out =
      dxf_steel_deck(p, core::evaluate_steel_deck(p), draw::View::kPitch);
  EXPECT_TRUE(out.dxf.empty());
  EXPECT_FALSE(out.problem.empty());
}

}  // namespace
}  // namespace dxf
