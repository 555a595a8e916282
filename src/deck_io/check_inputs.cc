/*
 * Reads the span check's texts into core::SpanCheckInputs, driven by one table that also supplies
 * the option names, keys and help. read_check_inputs walks that table in its own order, picks the
 * text given for the row's input and reads it by the case for that input, as a number, a limit or
 * one of a few words. It stops at the first problem, and fields read before it keep their new
 * values. The table is also indexed by the enum's value, so its rows must stay in the order of
 * CheckInput; the assertion on its size does not check the order.
 */
#include "deck_io/check_inputs.h"

#include <algorithm>
#include <cmath>

#include "deck_io/deck_reader.h"
#include "deck_io/typed_text.h"
#include "text/ascii_case.h"
#include "text/check_words.h"
#include "text/quoted_text.h"

namespace deck_io {
namespace {

// clang-format off
constexpr CheckInputSpec kInputs[] = {
    {CheckInput::kSlab, "--slab", "slab", "MM",
     "concrete above the deck's top face (mm; required)"},
    {CheckInput::kSpan, "--span", "span", "MM",
     "the span to check (mm); none (or not given): the longest span that "
     "meets every limit"},
    {CheckInput::kSupports, "--supports", "supports", "1|2|3",
     "1 a simple span (default), 2 or 3 continuous over equal spans"},
    {CheckInput::kSection, "--section", "section", "50t|full",
     "50t the effective section IXME, ZXME (default), full IXM, ZXM"},
    {CheckInput::kGroove, "--groove", "groove", "1|2",
     "the concrete fills the groove X1 (default), or X2 for a deck laid the "
     "other way up"},
    {CheckInput::kConcreteWeight, "--concrete-weight", "concrete_weight", "KN_M3",
     "unit weight of the wet concrete with its reinforcement (kN/m3; default "
     "24)"},
    {CheckInput::kSelfWeight, "--self-weight", "self_weight", "on|off",
     "the deck's own weight, 77 kN/m3 x AL1P x t / B0 (default on)"},
    {CheckInput::kConstructionLoad, "--construction-load", "construction_load",
     "N_M2|none", "working load of placing the concrete (N/m2; default "
     "1470), 0 or none: the concrete and the deck alone"},
    {CheckInput::kYoung, "--young", "young", "N_MM2",
     "Young's modulus E of the steel (N/mm2; default 205000)"},
    {CheckInput::kFb, "--fb", "fb", "N_MM2|none",
     "allowable bending stress (N/mm2; default 205), none: not checked"},
    {CheckInput::kDeflectionRatio, "--deflection-ratio", "deflection_ratio",
     "RATIO|none", "deflection at most L / RATIO (default 180), none: not "
     "checked"},
    {CheckInput::kDeflectionMax, "--deflection-max", "deflection_max",
     "MM|none", "deflection at most MM (default 20), none: not checked"},
};
// clang-format on
static_assert(std::size(kInputs) == kCheckInputCount);

// The text as the program reads a word: full-width forms as ASCII, no
// blanks around it, lower case.
std::string word_of(std::string_view text) {
  // The buffer is lent to typed_ascii for its result; the word is then a copy of its own, so it
  // can be returned after the buffer is gone.
  std::string buffer;
  std::string word(trimmed(typed_ascii(text, buffer)));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](char c) { return text::ascii_lower(c); });
  return word;
}

// The first of `names` equal to the word, its place; nothing else.
std::optional<std::size_t> one_of(
    std::string_view text, std::initializer_list<std::string_view> names) {
  // The word is already in lower case, so the names passed in must be too: "50T" matches "50t",
  // but a name written "50T" would match nothing.
  const std::string word = word_of(text);
  const auto* const it = std::find(names.begin(), names.end(), word);
  if (it == names.end()) return std::nullopt;
  return static_cast<std::size_t>(it - names.begin());
}

}  // namespace

std::span<const CheckInputSpec> check_inputs() { return kInputs; }

const CheckInputSpec& check_input_spec(CheckInput input) {
  // Relies on row n of the table describing the input whose enum value is n.
  return kInputs[static_cast<std::size_t>(input)];
}

std::optional<std::string> read_positive(std::string_view text, float& value) {
  // What is not a number at all is said in the reader's words (a comma, a
  // text past the field), as every dimension's.
  if (const std::optional<Problem> p = read_dimension(text, value)) {
    return p->message;
  }
  // Written as a negation so that NaN, for which value > 0 is false, is refused as well; infinity
  // passes that test and needs the second one. The value is already overwritten here: "-5" returns
  // a message and leaves -5 in it.
  if (!(value > 0) || !std::isfinite(value)) {
    return text::quoted_text(text) + std::string(text::kNotPositive);
  }
  return std::nullopt;
}

std::optional<std::vector<core::Supports>> read_supports_list(
    std::string_view text, std::string& error) {
  std::vector<core::Supports> list;
  for (;;) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos and the part is the whole remaining text. A trailing
    // comma, as in "1,", leaves an empty last part, which is not a support condition and is
    // refused.
    const std::string_view part = text.substr(0, comma);
    const std::optional<std::size_t> n = one_of(part, {"1", "2", "3"});
    if (!n) {
      error = text::quoted_text(part) + std::string(text::kNotSupports);
      return std::nullopt;
    }
    // The place in the names counts from 0 and the enum from 1, so "3" at place 2 becomes 3.
    // Repeats are dropped and the first place kept: "3,1,3" gives 3, 1.
    const auto s = static_cast<core::Supports>(*n + 1);
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
    if (comma == std::string_view::npos) return list;
    text.remove_prefix(comma + 1);
  }
}

// Inputs without a text are left as they are in `in`, so the caller passes it holding the
// defaults. With several bad texts the problem returned is the first in table order, whatever
// order they were typed in. Use `in` only when nothing is returned.
std::optional<CheckProblem> read_check_inputs(const CheckTexts& texts,
                                              core::SpanCheckInputs& in,
                                              bool slab_required) {
  for (const CheckInputSpec& spec : kInputs) {
    const std::optional<std::string>& given =
        texts[static_cast<std::size_t>(spec.input)];
    if (!given) {
      if (spec.input == CheckInput::kSlab && slab_required) {
        return CheckProblem{spec.input, std::string(text::kSlabRequired)};
      }
      continue;
    }
    const std::string_view text = *given;
    const auto refuse = [&](std::string_view words) {
      return CheckProblem{spec.input,
                          text::quoted_text(text) + std::string(words)};
    };
    // A positive number into `value`.
    const auto number = [&](float& value) -> std::optional<CheckProblem> {
      if (auto m = read_positive(text, value))
        return CheckProblem{spec.input, *m};
      return std::nullopt;
    };
    // The word none is looked for first, since it would fail as a number. Unlike number, which
    // reads straight into the field, this reads into a local, so a refused text leaves the limit
    // unchanged.
    const auto limit =
        [&](std::optional<float>& value) -> std::optional<CheckProblem> {
      if (word_of(text) == "none") {
        value.reset();
        return std::nullopt;
      }
      float v = 0;
      if (const std::optional<Problem> p = read_dimension(text, v)) {
        return CheckProblem{spec.input, p->message};
      }
      if (!(v > 0) || !std::isfinite(v)) {
        return refuse(text::kNotPositiveOrNone);
      }
      value = v;
      return std::nullopt;
    };
    std::optional<CheckProblem> problem;
    switch (spec.input) {
      case CheckInput::kSlab:
        problem = number(in.slab_mm);
        break;
      case CheckInput::kSpan: {
        // A blank or none clears the span, which asks for the longest one; this is settled before
        // number, which would treat the text as a dimension.
        if (blank_text(text) || word_of(text) == "none") {
          in.span_mm.reset();
          break;
        }
        float v = 0;
        problem = number(v);
        // Stored even when number found a problem; the return after the switch then tells the
        // caller not to use it.
        in.span_mm = v;
        break;
      }
      case CheckInput::kSupports:
        if (const auto n = one_of(text, {"1", "2", "3"})) {
          // Place 0 is the simple span, hence the 1 added: "2" is at place 1 and gives 2.
          in.supports = static_cast<core::Supports>(*n + 1);
        } else {
          problem = refuse(text::kNotSupports);
        }
        break;
      case CheckInput::kSection:
        if (const auto n = one_of(text, {"50t", "full"})) {
          in.section =
              *n == 0 ? core::CheckSection::k50t : core::CheckSection::kFull;
        } else {
          problem = refuse(text::kNotSection);
        }
        break;
      case CheckInput::kGroove:
        if (const auto n = one_of(text, {"1", "2"})) {
          in.groove = *n == 0 ? core::Groove::kX1 : core::Groove::kX2;
        } else {
          problem = refuse(text::kNotGroove);
        }
        break;
      case CheckInput::kConcreteWeight:
        problem = number(in.concrete_kN_m3);
        break;
      case CheckInput::kSelfWeight:
        if (const auto n = one_of(text, {"on", "off"})) {
          // "on" is at place 0, so the comparison gives true for it and false for "off".
          in.self_weight = *n == 0;
        } else {
          problem = refuse(text::kNotOnOff);
        }
        break;
      case CheckInput::kConstructionLoad: {
        // No construction load (0 or none) is a load case, not a limit: the
        // deck under its concrete alone.
        if (word_of(text) == "none") {
          in.construction_N_m2 = 0;
          break;
        }
        float v = 0;
        if (const std::optional<Problem> p = read_dimension(text, v)) {
          // Zero is allowed here, unlike in read_positive, so the case has its own test; the
          // negated form again catches NaN.
          problem = CheckProblem{spec.input, p->message};
        } else if (!(v >= 0) || !std::isfinite(v)) {
          problem = refuse(text::kNotZeroOrMore);
        } else {
          in.construction_N_m2 = v;
        }
        break;
      }
      case CheckInput::kYoung:
        problem = number(in.young_N_mm2);
        break;
      case CheckInput::kFb:
        problem = limit(in.fb_N_mm2);
        break;
      case CheckInput::kDeflectionRatio:
        problem = limit(in.deflection_ratio);
        break;
      case CheckInput::kDeflectionMax:
        problem = limit(in.deflection_max_mm);
        break;
    }
    // Ends the walk at the first refusal, so later texts are not read.
    if (problem) return problem;
  }
  return std::nullopt;
}

}  // namespace deck_io
