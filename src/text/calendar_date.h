// The date a calculation sheet or a drawing is dated with: today's, as the
// machine's clock and time zone give it, or one the user typed.
#ifndef DECKPROP_TEXT_CALENDAR_DATE_H_
#define DECKPROP_TEXT_CALENDAR_DATE_H_

#include <string>
#include <string_view>

namespace text {

// Today's local date, "YYYY-MM-DD".
std::string today_date();

// Whether `s` is a date of the calendar written "YYYY-MM-DD" (years 1000
// to 9999): "2026-02-29" is not, "2028-02-29" is.
bool is_date(std::string_view s);

// Why `s` is refused as a date, as every front-end says it:
//   "'31.1.2026' is not a date YYYY-MM-DD"
std::string not_a_date(std::string_view s);

}  // namespace text

#endif  // DECKPROP_TEXT_CALENDAR_DATE_H_
