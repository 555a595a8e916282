#include "commands/deck_options.h"

#include <cstdlib>

#include "core/deck_profile.h"
#include "deck_io/answer_text.h"
#include "legacy/program/start_up.h"

namespace commands {

using deck_io::AnswerError;
using deck_io::blank_profile;
using deck_io::DeckRequest;
using deck_io::Family;
using deck_io::read_dimension;
using deck_io::read_family;
using deck_io::read_grade;
using deck_io::read_kind;
using deck_io::read_name;
using deck_io::utf8_text_to_cp932;
namespace {

// clang-format off
constexpr std::string_view kDimensionOptions[8] = {
    "--t", "--w", "--h", "--b0", "--b1", "--b2", "--f0", "--d"};
constexpr const char* kDimensionHelp[8] = {
    "plate thickness t (mm)",          "working width W (mm)",
    "height H (mm)",                   "pitch B0 (mm)",
    "groove width at the top face B1 (mm)",
    "groove width on the underside B2 (mm)",
    "end width F0 (mm)",               "end width D (mm)"};
constexpr float core::DeckProfile::*kDimensionMembers[8] = {
    &core::DeckProfile::t,  &core::DeckProfile::W,  &core::DeckProfile::H,
    &core::DeckProfile::B0, &core::DeckProfile::B1, &core::DeckProfile::B2,
    &core::DeckProfile::F0, &core::DeckProfile::D};
// clang-format on

}  // namespace

void add_deck_options(CLI::App& app, DeckOptions& o) {
  app.add_option("family", o.family, "steel or coated")->required();
  for (int i = 0; i < 8; ++i) {
    app.add_option(std::string(kDimensionOptions[i]), o.dimensions[i],
                   kDimensionHelp[i])
        ->required();
  }
  app.add_option("--kind", o.kind, "DECK (default) or KEYS");
  app.add_option("--grade", o.grade,
                 "material grade ZPK00 to ZPK200 (coated deck)");
  app.add_option("--name", o.name,
                 "the deck's name, at most 20 bytes of code page 932");
}

std::optional<bool> console_is_cp932(std::string& problem) {
  // A script's output is text for other programs: UTF-8 unless the user
  // asks for code page 932, whatever the dialogue would write to a file.
  const char* value = std::getenv("DECKPROP_CONSOLE");
  if (value == nullptr) return false;
  program::Settings settings;
  problem = program::read_settings({value, nullptr, nullptr},
                                   &program::is_utf8_terminal, settings);
  if (!problem.empty()) return std::nullopt;
  return std::string_view(value) == "sjis";
}

std::string read_deck_options(const DeckOptions& o, bool cp932_console,
                              DeckRequest& q) {
  q.profile = blank_profile();
  AnswerError e;
  if (!read_family(o.family, q.family, e)) return e.message;
  if (!read_kind(o.kind, q.profile.kind, e)) return e.message;
  std::string name;
  if (cp932_console) {
    name = o.name;
  } else if (!utf8_text_to_cp932(o.name, name)) {
    return "--name is not UTF-8 text that code page 932 can hold";
  }
  if (!read_name(name, q.profile.name, e)) return "--name: " + e.message;
  if (q.family == Family::kCoated) {
    if (o.grade.empty()) return "coated needs --grade";
    if (!read_grade(o.grade, q.profile.grade, q.Teq, e)) return e.message;
  } else if (!o.grade.empty()) {
    return "--grade is for the coated deck only";
  }
  for (int i = 0; i < 8; ++i) {
    if (!read_dimension(o.dimensions[i], q.profile.*kDimensionMembers[i], e)) {
      return std::string(kDimensionOptions[i]) + ": " + e.message;
    }
  }
  return {};
}

std::string usage_line(std::string_view message, std::string_view command) {
  std::string line = "deckprop: ";
  for (const char c : message) line += c == '\n' || c == '\r' ? ' ' : c;
  return line + " (try 'deckprop " + std::string(command) + " --help')";
}

}  // namespace commands
