/*
 * Registers the options that describe a deck with CLI11 and turns what was typed into a deck
 * request. add_deck_options stores the given values as plain text in DeckOptions; after the parse,
 * read_deck_options hands those texts to the deck reader and returns its verdict.
 * option_missing_its_value compares the raw argv with the same registered options, and
 * console_is_cp932 supplies the encoding that read_deck_options needs. option_message and
 * usage_line then word a failure as the single line a command prints.
 */
#include "commands/deck_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "deck_io/deck_reader.h"
#include "legacy/program/start_up.h"
#include "text/ascii_case.h"
#include "text/quoted_text.h"

namespace commands {

using deck_io::Input;

namespace {

// What the help shows for an input's value.
std::string value_name(const deck_io::InputSpec& in) {
  // Dimensions are settled first, so the switch only has to tell the other inputs apart.
  if (in.dimension) return "MM";
  switch (in.input) {
    case Input::kFamily:
      return "steel|coated";
    case Input::kKind:
      return "DECK|KEYS";
    case Input::kGrade:
      return "GRADE";
    default:
      return "TEXT";
  }
}

}  // namespace

void add_deck_options(CLI::App& app, DeckOptions& o) {
  for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
    // The input is copied into the closure while o is held by reference: CLI11 calls the closure
    // during the parse, after this loop has ended.
    const auto store = [&o, input = in.input](const std::string& text) {
      o.set(input, text);
    };
    // The deck reader says what is missing, in the words every front-end
    // uses; the grade is required of the coated deck only.
    const bool always = in.required && in.input != Input::kGrade;
    app.add_option_function<std::string>(
           std::string(in.option), store,
           std::string(in.help) + (always ? " (required)" : ""))
        ->type_name(value_name(in));
  }
}

void add_output_option(CLI::App& app, std::string& output) {
  app.add_option("--output", output, "the workbook to write for --format xlsx")
      ->type_name("FILE");
}

CLI::Option* add_choice_option(CLI::App& app, const std::string& option,
                               std::string& value,
                               std::vector<std::string> names,
                               const std::string& help) {
  std::string shown;  // "report|json|csv|html"
  std::string words;  // "report, json, csv or html"
  // Both strings must be complete before names is moved into the validator below. For three names
  // a, b and c the separators are nothing, ", " and " or ", giving "a, b or c"; two names give "a
  // or b".
  for (std::size_t i = 0; i < names.size(); ++i) {
    shown += (i == 0 ? "" : "|") + names[i];
    words += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  // The validator has no description, so that the help shows the names
  // only.
  const CLI::Validator one_of(
      [names = std::move(names), words](std::string& text) {
        const auto it = std::find_if(
            names.begin(), names.end(),
            [&](const auto& n) { return text::equal_ignoring_case(text, n); });
        if (it == names.end())
          return text::quoted_text(text) + " is not " + words;
        // The listed spelling replaces the typed one: "HTML" is stored as "html", so callers can
        // compare the value with ==.
        text = *it;
        return std::string();
      },
      "");
  // transform lets the validator change the text that is stored; check would only accept or refuse
  // it.
  return app.add_option(option, value, help)
      ->type_name(shown)
      ->transform(one_of);
}

// Needs an app whose options are all registered, since it looks the arguments up there. With `--t
// -1.2 --w 600`, -1.2 names no option, so it counts as the value of --t and is stepped over; --w
// then takes 600 and the result is nothing.
std::optional<std::string> option_missing_its_value(const CLI::App& app,
                                                    int argc,
                                                    const char* const* argv) {
  // The option a command-line argument names, "--w" or "--w=600"; nullptr
  // for a value or a positional.
  const auto option_named = [&app](std::string_view argument) {
    const CLI::Option* named = nullptr;
    if (argument.size() < 2 || argument.front() != '-') return named;
    // Without an '=' find returns npos, and substr keeps the whole argument.
    const std::string name(argument.substr(0, argument.find('=')));
    for (const CLI::Option* o : app.get_options()) {
      if (o->nonpositional() && o->check_name(name)) named = o;
    }
    return named;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;  // positionals only from here
    const CLI::Option* o = option_named(argument);
    // Three cases need no look at the next argument: one that names no option, which is left to
    // the parse, an option that can do without a value, such as a flag, and a value attached with
    // '='.
    if (o == nullptr || o->get_items_expected_min() == 0 ||
        argument.find('=') != std::string_view::npos) {
      continue;
    }
    if (i + 1 == argc) return std::string(argument) + ": missing its value";
    const std::string_view next = argv[i + 1];
    if (option_named(next) != nullptr) {
      return std::string(argument) + ": missing its value (" +
             std::string(next.substr(0, next.find('='))) +
             ", which follows it, is an option)";
    }
    ++i;  // its value
  }
  return std::nullopt;
}

std::optional<bool> console_is_cp932(std::string& problem) {
  // A script's output is text for other programs: UTF-8 unless the user
  // asks for code page 932, whatever the dialogue would write to a file.
  const char* value = std::getenv("DECKPROP_CONSOLE");
  if (value == nullptr) return false;
  program::Settings settings;
  // A value that is set goes through the dialogue's own reader first, so the comparison with
  // "sjis" only sees values it accepted.
  problem = program::read_settings({value, nullptr, nullptr},
                                   &program::is_utf8_terminal, settings);
  if (!problem.empty()) return std::nullopt;
  return std::string_view(value) == "sjis";
}

std::optional<deck_io::Problem> read_deck_options(const DeckOptions& o,
                                                  bool cp932_console,
                                                  deck_io::DeckRequest& q) {
  deck_io::DeckTexts texts(cp932_console ? deck_io::TextEncoding::kCp932
                                         : deck_io::TextEncoding::kUtf8);
  for (const deck_io::InputSpec& in : deck_io::deck_inputs()) {
    const std::optional<std::string>& text =
        o.texts[static_cast<std::size_t>(in.input)];
    // An option not given is left unset rather than passed on as an empty text.
    if (text) texts.set(in.input, *text);
  }
  std::vector<deck_io::Problem> problems = deck_io::read_deck(texts, q);
  if (problems.empty()) return std::nullopt;
  return std::move(problems.front());
}

std::string option_message(const deck_io::Problem& problem) {
  // Without a field there is no option to name, so the code leads the message; with one, the
  // option leads and the code is not added.
  if (!problem.field) return problem.code + " " + problem.message;
  return std::string(deck_io::input_spec(*problem.field).option) + ": " +
         problem.message;
}

std::string usage_line(std::string_view message, std::string_view command) {
  std::string line = "deckprop: ";
  // CR and LF each become one space, so "a\r\nb" comes out with two spaces between a and b and the
  // message stays on one line.
  for (const char c : message) line += c == '\n' || c == '\r' ? ' ' : c;
  return line + " (try 'deckprop " + std::string(command) + " --help')";
}

}  // namespace commands
