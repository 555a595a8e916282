#include "deck_io/deck_reader.h"

#include <algorithm>
#include <forward_list>
#include <iterator>
#include <string>

#include "core/grade_table.h"
#include "deck_io/typed_text.h"
#include "text/ascii_case.h"
#include "text/encoding.h"
#include "text/io_code.h"
#include "text/number_text.h"
#include "text/problem_words.h"
#include "text/profile_words.h"
#include "text/utf8.h"

namespace deck_io {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// A problem of the input's text, its field not set yet.
Problem input_problem(text::Words words) {
  return {std::nullopt, "INPUT", std::move(words.en), false,
          std::move(words.ja)};
}

// A typed text holds only blanks and tabs, which the dialogue's F10.0 field
// skips.
bool only_blanks(std::string_view text) {
  // A lambda, not `blank` itself: a function pointer is not inlined.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t'; });
}

// Reads a dimension's ASCII text (typed_ascii's), quoting the text as it
// was typed in a problem.
std::optional<Problem> read_ascii_dimension(std::string_view text,
                                            std::string_view typed_text,
                                            float& value);

// Reads the deck's texts, collecting the problems.
class Reader {
 public:
  Reader(const DeckTexts& texts, DeckRequest& deck, ReadRules rules)
      : texts_(texts), deck_(deck), rules_(rules) {}

  std::vector<Problem> read() {
    deck_.profile = blank_profile();
    deck_.Teq = 0;
    deck_.shown_name.clear();
    const bool family_read = read_family();
    read_name();
    read_kind();
    bool dimensions_read = true;
    for (const InputSpec& in : deck_inputs()) {
      if (!in.dimension) continue;
      if (*in.dimension == core::Dimension::kT && rules_.thickness_apart) {
        continue;
      }
      dimensions_read = read_one_dimension(in) && dimensions_read;
    }
    if (family_read) read_grade();
    if (dimensions_read) {
      // A sweep's thickness is not known yet: its rules are checked with
      // each thickness (rule_problems).
      std::vector<Problem> broken =
          rule_problems(deck_.profile, !rules_.thickness_apart);
      std::move(broken.begin(), broken.end(), std::back_inserter(problems_));
    }
    if (problems_.size() < 2) return std::move(problems_);
    std::stable_sort(
        problems_.begin(), problems_.end(),
        [](const Problem& a, const Problem& b) { return a.field < b.field; });
    return std::move(problems_);
  }

 private:
  void problem(Input input, text::Words words) {
    problems_.push_back(
        {input, "INPUT", std::move(words.en), false, std::move(words.ja)});
  }

  // The input's text as UTF-8, if it was given and can be read as text at
  // all; a problem otherwise (`given` says whether it was given).  `ascii`:
  // it holds no byte beyond ASCII.
  std::optional<std::string_view> utf8_text(Input input, bool& given,
                                            bool& ascii) {
    const std::optional<std::string_view> raw = texts_.get(input);
    given = raw.has_value();
    ascii = true;
    if (!raw) return std::nullopt;
    // One pass over the text, most of which are short and plain: a NUL and
    // a byte beyond ASCII are the two bytes that c - 1 takes past 0x7E.
    const bool plain = std::all_of(raw->begin(), raw->end(), [](char c) {
      return static_cast<unsigned char>(c - 1) < 0x7F;
    });
    if (plain) return raw;
    if (raw->find('\0') != std::string_view::npos) {
      problem(input, text::nul_byte_words());
      return std::nullopt;
    }
    ascii = !text::has_high_byte(*raw);
    if (!ascii && texts_.encoding() == TextEncoding::kCp932) {
      std::string& utf8 = buffer();
      if (!text::cp932_text_to_utf8(*raw, utf8)) {
        problem(input, text::not_cp932_words());
        return std::nullopt;
      }
      return std::string_view(utf8);
    }
    return raw;
  }

  // The input's text as typed, read as ASCII (typed_text.h), without the
  // blanks around it; `shown` is the UTF-8 text as typed, for a message.
  std::optional<std::string_view> typed(Input input, bool& given,
                                        std::string_view& shown) {
    bool ascii = true;
    const std::optional<std::string_view> utf8 = utf8_text(input, given, ascii);
    if (!utf8) return std::nullopt;
    shown = *utf8;
    if (ascii) return trimmed(*utf8);
    return trimmed(typed_ascii(*utf8, buffer()));
  }

  bool read_family() {
    bool given = false;
    std::string_view shown;
    const std::optional<std::string_view> text =
        typed(Input::kFamily, given, shown);
    if (!given) {
      problem(Input::kFamily, text::required_words());
      return false;
    }
    if (!text) return false;
    if (text::equal_ignoring_case(*text, "steel")) {
      deck_.family = Family::kSteel;
    } else if (text::equal_ignoring_case(*text, "coated")) {
      deck_.family = Family::kCoated;
    } else {
      problem(Input::kFamily, text::family_words(shown));
      return false;
    }
    return true;
  }

  void read_kind() {
    bool given = false;
    std::string_view shown;
    const std::optional<std::string_view> text =
        typed(Input::kKind, given, shown);
    if (!text || text->empty()) return;  // DECK
    constexpr std::string_view kKinds[] = {"DECK", "KEYS"};
    const auto* const kind = std::find_if(
        std::begin(kKinds), std::end(kKinds), [&](std::string_view k) {
          return text::equal_ignoring_case(*text, k);
        });
    if (kind == std::end(kKinds)) {
      problem(Input::kKind, text::kind_words(shown));
      return;
    }
    std::copy(kind->begin(), kind->end(), deck_.profile.kind.begin());
  }

  void read_name() {
    const std::optional<std::string_view> raw = texts_.get(Input::kName);
    if (!raw) return;
    if (raw->find('\0') != std::string_view::npos) {
      problem(Input::kName, text::nul_byte_words());
      return;
    }
    // Both encodings of the name: the stored code page 932 bytes and the
    // UTF-8 text shown, the same bytes for ASCII.
    std::string_view cp932 = *raw;
    std::string_view utf8 = *raw;
    if (text::has_high_byte(*raw)) {
      std::string& converted = buffer();
      if (texts_.encoding() == TextEncoding::kCp932) {
        if (!text::cp932_text_to_utf8(*raw, converted)) {
          problem(Input::kName, text::not_cp932_words());
          return;
        }
        utf8 = converted;
      } else {
        if (!text::utf8_text_to_cp932(*raw, converted)) {
          problem(Input::kName, text::not_cp932_utf8_words());
          return;
        }
        cp932 = converted;
      }
    }
    std::array<char, 20>& name = deck_.profile.name;
    if (cp932.size() > name.size()) {
      problem(Input::kName, text::long_name_words());
      return;
    }
    const auto control = [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    };
    if (std::any_of(cp932.begin(), cp932.end(), control)) {
      problem(Input::kName, text::control_byte_words());
      return;
    }
    std::copy(cp932.begin(), cp932.end(), name.begin());
    deck_.shown_name = trimmed_field(utf8);
  }

  void read_grade() {
    bool given = false;
    std::string_view shown;
    const std::optional<std::string_view> text =
        typed(Input::kGrade, given, shown);
    if (given && !text) return;  // not text at all: said already
    const bool none = !text || text->empty();
    if (deck_.family == Family::kSteel) {
      if (!none) problem(Input::kGrade, text::grade_for_coated_only_words());
      return;
    }
    if (none) {
      problem(Input::kGrade, text::grade_required_words());
      return;
    }
    // The code in capitals, blank-filled as the field holds it.
    std::array<char, 6>& field = deck_.profile.grade;
    const bool fits = text->size() <= field.size();
    if (fits) {
      std::transform(text->begin(), text->end(), field.begin(),
                     text::ascii_upper);
    }
    const core::GradeAllowance allowance =
        fits ? core::grade_allowance(field) : core::GradeAllowance{};
    if (!allowance.found) {
      field.fill(' ');
      problem(Input::kGrade, text::grade_words(shown));
      return;
    }
    deck_.Teq = allowance.Teq;
  }

  bool read_one_dimension(const InputSpec& in) {
    bool given = false;
    bool ascii = true;
    const std::optional<std::string_view> text =
        utf8_text(in.input, given, ascii);
    if (!given) {
      problem(in.input, text::required_words());
      return false;
    }
    if (!text) return false;
    float value = 0;
    if (std::optional<Problem> p =
            ascii ? read_ascii_dimension(*text, *text, value)
                  : read_dimension(*text, value)) {
      p->field = in.input;
      problems_.push_back(std::move(*p));
      return false;
    }
    core::set_dimension(deck_.profile, *in.dimension, value);
    return true;
  }

  const DeckTexts& texts_;
  DeckRequest& deck_;
  ReadRules rules_;
  // Room for a text converted or read as typed, which a view refers to
  // while the deck is read: taken only for a text beyond ASCII.
  std::string& buffer() { return buffers_.emplace_front(); }

  std::vector<Problem> problems_;
  std::forward_list<std::string> buffers_;
};

}  // namespace

std::vector<Problem> read_deck(const DeckTexts& texts, DeckRequest& deck,
                               ReadRules rules) {
  return Reader(texts, deck, rules).read();
}

std::vector<Problem> rule_problems(const core::DeckProfile& profile,
                                   bool thickness_known) {
  const core::RuleBreaches broken =
      core::check_profile(profile, thickness_known);
  std::vector<Problem> problems;
  std::transform(broken.begin(), broken.end(), std::back_inserter(problems),
                 [](const core::RuleBreach& b) {
                   text::Words words = text::rule_breach_words(b);
                   return Problem{dimension_input(b.dimension), "INPUT",
                                  std::move(words.en), false,
                                  std::move(words.ja)};
                 });
  return problems;
}

std::optional<Problem> read_dimension(std::string_view typed_text,
                                      float& value) {
  std::string buffer;
  return read_ascii_dimension(typed_ascii(typed_text, buffer), typed_text,
                              value);
}

namespace {

std::optional<Problem> read_ascii_dimension(std::string_view text,
                                            std::string_view typed_text,
                                            float& value) {
  // Most dimensions are plain numbers, which fill no more than the field.
  static_assert(kDimensionWidth == 10, "read_plain_decimal reads 10 bytes");
  if (text::read_plain_decimal(text, value)) return std::nullopt;
  // The field's text as the dialogue collects it from a typed line.
  char collected[kDimensionWidth];
  std::size_t collected_size = 0;
  std::size_t taken = 0;
  bool comma = false;
  bool typed = false;  // a byte but a blank
  for (; taken < text.size() && taken < kDimensionWidth; ++taken) {
    const char c = text[taken];
    if (blank(c)) continue;
    typed = true;
    if (c == '\r' || c == '\n') break;
    if (c == ',') {
      comma = true;
      ++taken;
      break;
    }
    if (c == '0' && collected_size == 0) continue;
    collected[collected_size++] = c;
  }
  if (!typed && only_blanks(text.substr(taken))) {
    return input_problem(text::empty_words());
  }
  if (comma && !only_blanks(text.substr(taken))) {
    // The dialogue's field ends at a comma: what follows it is dropped, so
    // a decimal comma would give another number.
    std::string_view before = text.substr(0, taken - 1);
    while (!before.empty() && blank(before.front())) before.remove_prefix(1);
    while (!before.empty() && blank(before.back())) before.remove_suffix(1);
    return input_problem(text::comma_words(typed_text, before));
  }
  if (!only_blanks(text.substr(taken))) {
    return input_problem(text::past_field_words(typed_text, kDimensionWidth));
  }
  const text::IoCode code =
      text::convert_real(std::string_view(collected, collected_size), 0, value);
  if (code != text::IoCode::kNone) {
    Problem p = input_problem(text::not_a_number_words(typed_text, code));
    p.code = "F" + std::to_string(static_cast<int>(code));
    return p;
  }
  return std::nullopt;
}

}  // namespace

}  // namespace deck_io
