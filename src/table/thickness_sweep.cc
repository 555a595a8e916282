/*
 * Parses a FROM:TO:STEP range and expands it into decimal texts. The three numbers are held as
 * integers scaled by one common power of ten, so repeated steps add up exactly, without binary
 * rounding. read_sweep checks the form, the order and the count before it expands the range with
 * sweep_texts and tries each text as a dimension.
 */
#include "table/thickness_sweep.h"

#include <algorithm>
#include <charconv>

#include "deck_io/deck_reader.h"
#include "text/quoted_text.h"

namespace table {
namespace {

// A decimal of at most 9 digits each side: "1.25" -> {125, 2}.
bool read_decimal(std::string_view text, long long& value, int& decimals) {
  // Digits and one point only, so a sign is refused. ".5" gives {5, 1}, while "5.", "." and an
  // empty text fail.
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view part =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  const auto digits = [](std::string_view s) {
    return s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) {
             return c >= '0' && c <= '9';
           });
  };
  if (whole.empty() && part.empty()) return false;
  if (!digits(whole) || !digits(part)) return false;
  if (dot != std::string_view::npos && part.empty()) return false;
  const std::string digits_text = std::string(whole) + std::string(part);
  // At most 18 digits reach this point, which fit a long long, so the conversion's result needs no
  // check.
  value = 0;
  (void)std::from_chars(digits_text.data(),
                        digits_text.data() + digits_text.size(), value);
  decimals = static_cast<int>(part.size());
  return true;
}

long long power_of_ten(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

std::optional<ThicknessSweep> read_sweep(std::string_view text,
                                         std::string& error,
                                         std::string_view option) {
  const std::string name(option);
  const std::size_t first = text.find(':');
  const std::size_t second =
      first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) {
    error = name + " must be FROM:TO:STEP, e.g. " +
            (name == "--thickness" ? "0.8:1.6:0.1" : "70:150:10");
    return std::nullopt;
  }
  // The last part runs to the end of the text, so a third colon stays in it and read_decimal
  // refuses it.
  const std::string_view parts[3] = {text.substr(0, first),
                                     text.substr(first + 1, second - first - 1),
                                     text.substr(second + 1)};
  long long values[3];
  int decimals[3];
  for (int i = 0; i < 3; ++i) {
    if (!read_decimal(parts[i], values[i], decimals[i])) {
      error = name + ": " + text::quoted_text(parts[i]) +
              " is not a decimal such as 1.2";
      return std::nullopt;
    }
  }
  ThicknessSweep s;
  s.decimals = std::max(decimals[0], decimals[2]);
  s.decimals = std::max(s.decimals, decimals[1]);
  for (int i = 0; i < 3; ++i) {
    // Brings all three to the finest scale: "1:2:0.25" becomes 100, 200 and 25 with 2 decimals.
    // The values stay within 18 digits.
    values[i] *= power_of_ten(s.decimals - decimals[i]);
  }
  s.from = values[0];
  s.to = values[1];
  s.step = values[2];
  if (s.step <= 0 || s.to < s.from) {
    error = name + ": STEP must be above 0 and TO at least FROM";
    return std::nullopt;
  }
  // The quotient is one less than the number of values: 8 to 16 by 1 gives 8 but makes nine, hence
  // >=. This must precede sweep_texts, which would otherwise build a list of unbounded length.
  if ((s.to - s.from) / s.step >= kMaxThicknesses) {
    error = name + ": more than " + std::to_string(kMaxThicknesses) +
            (name == "--thickness" ? " thicknesses" : " rows");
    return std::nullopt;
  }
  // Each thickness is read as its text typed would be, which must fit the
  // dimension's field.
  for (const std::string& t : sweep_texts(s)) {
    float value = 0;
    if (const std::optional<deck_io::Problem> p =
            deck_io::read_dimension(t, value)) {
      error = name + ": " + p->message;
      return std::nullopt;
    }
  }
  return s;
}

// Needs a step above 0, or the loop would not end. TO is included only when a step lands on it: 8
// to 16 by 3 stops at 14.
std::vector<std::string> sweep_texts(const ThicknessSweep& s) {
  std::vector<std::string> texts;
  const long long scale = power_of_ten(s.decimals);
  for (long long v = s.from; v <= s.to; v += s.step) {
    std::string t = std::to_string(v / scale);
    if (s.decimals > 0) {
      std::string part = std::to_string(v % scale);
      // Restores the zeros the remainder loses: 105 at 2 decimals gives "1" and "5", padded to
      // "1.05". With 0 decimals the subtraction would wrap around, hence the condition above.
      part.insert(0, static_cast<std::size_t>(s.decimals) - part.size(), '0');
      t += "." + part;
    }
    texts.push_back(std::move(t));
  }
  return texts;
}

}  // namespace table
