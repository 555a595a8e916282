/*
 * Declares a deck's command-line options with CLI11 and turns the parsed text into a checked
 * profile. add_profile_options binds each option to a string, so after the parse read_profile does
 * the conversion itself, with its own number rules. It returns at the first problem, which can
 * leave the profile partly filled, so a caller must find problem empty before using the rest. The
 * kDimensions table drives the numeric part; kind, name and grade follow in that order.
 */
#include "draw_command/profile_options.h"

#include <algorithm>
#include <string_view>

#include "core/grade_table.h"
#include "text/encoding.h"
#include "text/number_text.h"

namespace draw_command {
namespace {

constexpr std::size_t kNumberField = 10;  // F10.0: the answer's bytes read

// One dimension: its option, its text and where it goes.
struct Dimension {
  std::string_view option;
  // Pointers to members tie an option's text to its float, so one loop in read_profile converts
  // them all, in table order.
  const std::string ProfileOptions::*text;
  float core::DeckProfile::*value;
};
// clang-format off
constexpr Dimension kDimensions[] = {
    {"--t",  &ProfileOptions::t,  &core::DeckProfile::t},
    {"--w",  &ProfileOptions::W,  &core::DeckProfile::W},
    {"--h",  &ProfileOptions::H,  &core::DeckProfile::H},
    {"--b0", &ProfileOptions::B0, &core::DeckProfile::B0},
    {"--b1", &ProfileOptions::B1, &core::DeckProfile::B1},
    {"--b2", &ProfileOptions::B2, &core::DeckProfile::B2},
    {"--f0", &ProfileOptions::F0, &core::DeckProfile::F0},
    {"--d",  &ProfileOptions::D,  &core::DeckProfile::D},
};
// clang-format on

std::string quoted(std::string_view option, std::string_view text,
                   std::string_view what) {
  return std::string(option) + ": '" + std::string(text) + "' " +
         std::string(what);
}

}  // namespace

void add_profile_options(CLI::App& app, ProfileOptions& o) {
  app.add_option("family", o.family, "steel or coated")
      ->required()
      ->check(CLI::IsMember({"steel", "coated"}));
  const char* const units = "(mm)";
  app.add_option("--t", o.t, std::string("plate thickness T ") + units)
      ->required();
  app.add_option("--w", o.W, std::string("working width W ") + units)
      ->required();
  app.add_option("--h", o.H, std::string("height H ") + units)->required();
  app.add_option("--b0", o.B0, std::string("pitch B0 ") + units)->required();
  app.add_option("--b1", o.B1,
                 std::string("groove width B1 at the top face ") + units)
      ->required();
  app.add_option("--b2", o.B2,
                 std::string("groove width B2 on the underside ") + units)
      ->required();
  app.add_option("--f0", o.F0, std::string("end width F ") + units)->required();
  app.add_option("--d", o.D, std::string("end width D ") + units)->required();
  app.add_option("--kind", o.kind, "DECK (the default) or KEYS");
  // Not required here, because whether a grade is needed depends on the family; read_profile
  // decides that.
  app.add_option("--grade", o.grade, "material grade (coated deck): ZPK80 …");
  app.add_option("--name", o.name,
                 "deck name, at most 20 bytes of code page 932");
}

ProfileReading read_profile(const ProfileOptions& o) {
  ProfileReading r;
  r.family = o.family == "coated" ? Family::kCoated : Family::kSteel;
  core::DeckProfile& p = r.profile;
  for (const Dimension& d : kDimensions) {
    const std::string& typed = o.*d.text;
    if (typed.empty()) {
      r.problem = std::string(d.option) + ": no value";
      return r;
    }
    // substr clamps to the text's length, so short answers pass whole; of 123456789012 only
    // 1234567890 is converted, and the characters after it are not examined.
    const std::string_view field =
        std::string_view(typed).substr(0, kNumberField);
    float v = 0;
    const text::IoCode code = text::convert_real(field, 0, v);
    if (code != text::IoCode::kNone) {
      r.problem = quoted(
          d.option, typed,
          "is not a number (F" + std::to_string(static_cast<int>(code)) + ")");
      return r;
    }
    p.*d.value = v;
  }
  // The length is compared first because the copy below writes o.kind.size() characters into a
  // fixed-size array.
  if (o.kind.size() != p.kind.size()) {
    r.problem = quoted("--kind", o.kind, "is neither DECK nor KEYS");
    return r;
  }
  std::copy(o.kind.begin(), o.kind.end(), p.kind.begin());
  if (!core::is_known_kind(p.kind)) {
    r.problem = quoted("--kind", o.kind, "is neither DECK nor KEYS");
    return r;
  }
  // The limit counts converted bytes: ten full-width kana take 30 bytes in UTF-8 but 20 in code
  // page 932, so they fit.
  const std::string name = text::utf8_to_cp932(o.name);
  if (name.size() > p.name.size()) {
    r.problem =
        quoted("--name", o.name, "is longer than 20 bytes of code page 932");
    return r;
  }
  // Blanks go in first, so a shorter name keeps them as padding behind it.
  p.name.fill(' ');
  std::copy(name.begin(), name.end(), p.name.begin());
  p.grade.fill(' ');
  // Steel finishes here, with a blank grade and Teq still 0.
  if (r.family == Family::kSteel) {
    if (!o.grade.empty()) {
      r.problem = "--grade: the steel deck has no grade";
    }
    return r;
  }
  if (o.grade.empty()) {
    r.problem = "--grade: the coated deck needs its grade (ZPK80 …)";
    return r;
  }
  if (o.grade.size() > p.grade.size()) {
    r.problem = quoted("--grade", o.grade, "is not a grade of the table");
    return r;
  }
  std::copy(o.grade.begin(), o.grade.end(), p.grade.begin());
  // The lookup gets the blank-padded field, not the typed text.
  const core::GradeAllowance a = core::grade_allowance(p.grade);
  if (!a.found) {
    r.problem = quoted("--grade", o.grade, "is not a grade of the table");
    return r;
  }
  r.Teq = a.Teq;
  return r;
}

}  // namespace draw_command
