/*
 * Writes the local date as text, and tests typed text first by its layout and then against the
 * calendar.
 */
#include "text/calendar_date.h"

#include <chrono>
#include <ctime>

#include "text/quoted_text.h"

namespace text {

std::string today_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "";
  char out[16];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const std::size_t n = std::strftime(out, sizeof out, "%Y-%m-%d", &local);
  return std::string(out, n);
}

// "2026-04-31" has the right layout and splits into 2026, 4 and 31, so only the final calendar
// test refuses it; "0999-01-01" already stops at the year.
bool is_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  int part = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i == 4 || i == 7) {
      ++part;
      continue;
    }
    if (s[i] < '0' || s[i] > '9') return false;
    parts[part] = parts[part] * 10 + (s[i] - '0');
  }
  if (parts[0] < 1000) return false;
  const std::chrono::year_month_day d{
      std::chrono::year{parts[0]},
      std::chrono::month{static_cast<unsigned>(parts[1])},
      std::chrono::day{static_cast<unsigned>(parts[2])}};
  return d.ok();
}

std::string not_a_date(std::string_view s) {
  return quoted_text(s) + " is not a date YYYY-MM-DD";
}

}  // namespace text
