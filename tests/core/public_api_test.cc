// The public header, used as a program outside the sources would: nothing
// else of deckprop is included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deckprop/deckprop.h"

namespace {

deckprop::Profile worked_deck() {
  deckprop::Profile p;
  p.t = 1.2f;
  p.W = 600;
  p.H = 75;
  p.B0 = 200;
  p.B1 = 118;
  p.B2 = 58;
  p.F0 = 20;
  p.D = 25;
  return p;
}

// The figures the worked profiles' reports print (F8.4, F9.4, F8.3 ...).
TEST(PublicApiTest, WorkedProfiles) {
  struct Case {
    deckprop::Family family;
    bool keys;
    const char* name;
    double printed;
    double half_unit;  // half the printed field's last digit
  };
  const Case cases[] = {
      {deckprop::Family::kSteel, false, "IX", 30.8241, 0.00005},
      {deckprop::Family::kSteel, false, "ZX", 7.6147, 0.00005},
      {deckprop::Family::kSteel, false, "CY0E", 3.8189, 0.00005},
      {deckprop::Family::kSteel, true, "LSK", 2130.5, 0.05},
      {deckprop::Family::kCoated, false, "T1", 1.156, 0.0005},
      {deckprop::Family::kCoated, false, "IX", 29.6934, 0.00005},
      {deckprop::Family::kCoated, false, "A0E", 3.1929, 0.00005},
  };
  for (const Case& c : cases) {
    deckprop::Profile p = worked_deck();
    p.family = c.family;
    p.keys = c.keys;
    if (c.family == deckprop::Family::kCoated) {
      p.Teq = deckprop::grade_allowance("ZPK80").value();
    }
    const deckprop::Result r = deckprop::evaluate(p);
    ASSERT_EQ(r.fault, deckprop::Fault::kNone) << c.name;
    const std::optional<float> v = r.value(c.name);
    ASSERT_TRUE(v.has_value()) << c.name;
    EXPECT_NEAR(static_cast<double>(*v), c.printed, c.half_unit) << c.name;
  }
}

TEST(PublicApiTest, KindsAndGrades) {
  deckprop::Profile p = worked_deck();
  EXPECT_FALSE(deckprop::evaluate(p).value("LSK").has_value());  // DECK
  p.keys = true;
  EXPECT_TRUE(deckprop::evaluate(p).value("LSK").has_value());
  EXPECT_EQ(deckprop::grade_allowance("ZPK200"), 0.111f);
  EXPECT_FALSE(deckprop::grade_allowance("ZPK90").has_value());
}

// The top fibre's modulus is the second moment over the centroid's depth
// below the top face.
TEST(PublicApiTest, TopFibreModuli) {
  const deckprop::Profile p = worked_deck();
  const deckprop::Result r = deckprop::evaluate(p);
  ASSERT_EQ(r.fault, deckprop::Fault::kNone);
  const std::optional<float> top = r.value("ZX_top");
  ASSERT_TRUE(top.has_value());
  const double depth_cm =
      static_cast<double>(p.H) / 10 - static_cast<double>(*r.value("CY0"));
  EXPECT_NEAR(static_cast<double>(*top),
              static_cast<double>(*r.value("IX")) / depth_cm, 1e-3);
}

TEST(PublicApiTest, FaultsAreValues) {
  deckprop::Profile p = worked_deck();
  p.H = 0;
  const deckprop::Result flat = deckprop::evaluate(p);
  EXPECT_EQ(flat.fault, deckprop::Fault::kDivideByZero);
  EXPECT_FALSE(flat.value("IX").has_value());
  // The last web's root fails after every figure before it.
  p = worked_deck();
  p.keys = true;
  p.t = 6;
  p.H = 10;
  p.B1 = p.B2 = 50;
  const deckprop::Result low = deckprop::evaluate(p);
  EXPECT_EQ(low.fault, deckprop::Fault::kSqrtDomain);
  EXPECT_TRUE(low.value("LSK").has_value());
  EXPECT_FALSE(low.value("LS").has_value());
  EXPECT_FALSE(low.value("A1").has_value());
}

// What the header tells of each figure: its JSON key is its name and its
// unit (the report's moduli the bottom fibre's), its group and column as
// calc's JSON groups them, and the top fibre's moduli are marked.
TEST(PublicApiTest, FigureDescriptions) {
  struct Case {
    std::string_view name, key, unit, group, column;
    bool top_fibre;
  };
  const Case cases[] = {
      {"t", "t_mm", "mm", "dimensions", "", false},
      {"IX", "IX_cm4", "cm4", "per_pitch", "full_section", false},
      {"ZXE", "ZXE_bottom_cm3", "cm3", "per_pitch", "effective_50t", false},
      {"ZXSE_top", "ZXSE_top_cm3", "cm3", "per_sheet", "effective_50t", true},
      {"TH2", "TH2_DEG", "DEG", "angles", "", false},
      {"TANTH", "TANTH", "", "trigonometry", "", false},
      {"X1", "X1_cm", "cm", "grooves", "", false},
  };
  const deckprop::Result r = deckprop::evaluate(worked_deck());
  for (const Case& c : cases) {
    const auto found =
        std::find_if(r.figures.begin(), r.figures.end(),
                     [&](const auto& f) { return f.name == c.name; });
    ASSERT_NE(found, r.figures.end()) << c.name;
    EXPECT_EQ(found->key, c.key) << c.name;
    EXPECT_EQ(found->unit, c.unit) << c.name;
    EXPECT_EQ(found->group, c.group) << c.name;
    EXPECT_EQ(found->column, c.column) << c.name;
    EXPECT_EQ(found->top_fibre, c.top_fibre) << c.name;
  }
  // Every key ends in its unit, and the table lists, for either family,
  // every figure an evaluation gives, the KEYS sheet's too.
  for (const deckprop::Family family :
       {deckprop::Family::kSteel, deckprop::Family::kCoated}) {
    std::set<std::string_view> listed;
    std::size_t top = 0;
    for (const deckprop::FigureInfo& f : deckprop::figure_table(family)) {
      listed.insert(f.key);
      top += f.top_fibre ? 1 : 0;
      if (!f.unit.empty()) {
        EXPECT_TRUE(f.key.ends_with("_" + std::string(f.unit))) << f.key;
      }
    }
    EXPECT_EQ(top, 6u);  // ZX ZXE ZXS ZXSE ZXM ZXME
    deckprop::Profile p = worked_deck();
    p.family = family;
    p.keys = true;
    p.Teq = 0.044f;
    for (const deckprop::Figure& f : deckprop::evaluate(p).figures) {
      EXPECT_EQ(listed.count(f.key), 1u) << f.key;
    }
  }
}

// The grade table as the coated deck's dialogue has it, in its order.
TEST(PublicApiTest, GradesAndVersion) {
  const std::pair<std::string_view, float> expected[] = {
      {"ZPK00", 0.0f},   {"ZPK40", 0.022f},  {"ZPK60", 0.033f},
      {"ZPK80", 0.044f}, {"ZPK100", 0.056f}, {"ZPK120", 0.066f},
      {"ZPK200", 0.111f}};
  const std::vector<deckprop::Grade> grades = deckprop::grades();
  ASSERT_EQ(grades.size(), std::size(expected));
  for (std::size_t i = 0; i < grades.size(); ++i) {
    EXPECT_EQ(grades[i].code, expected[i].first);
    EXPECT_EQ(grades[i].Teq, expected[i].second) << grades[i].code;
  }
  EXPECT_EQ(deckprop::version(), std::to_string(DECKPROP_VERSION_MAJOR) + "." +
                                     std::to_string(DECKPROP_VERSION_MINOR) +
                                     "." +
                                     std::to_string(DECKPROP_VERSION_PATCH));
}

}  // namespace
