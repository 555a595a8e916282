// The conversion of an answer's text to a number, as the dialogue reads a
// typed answer: the same text gives the same value wherever it comes from
// (a keyboard line, a command-line option, a CSV field).
#ifndef DECKPROP_TEXT_NUMBER_TEXT_H_
#define DECKPROP_TEXT_NUMBER_TEXT_H_

#include <cstdint>
#include <string_view>

#include "text/io_code.h"

namespace text {

// Converts the collected text of an I field; F6101, F6100, F6302 or F6303 on
// failure.  "" and "-" give 0; "#3" is 3 (a bare # is base 16).
IoCode convert_integer(std::string_view text, std::int32_t& value);
// Converts the collected text of an F field with d decimals; F6102, F6103
// or F6104 on failure.  "" "+" "." give 0; "1.5+2" is 150; "2-1" is 0.2.
IoCode convert_real(std::string_view text, int decimals, float& value);
// convert_real(text, 0, value) of a plain number, 1 to 10 bytes of digits
// with at most one point among them ("600", "1.2", ".5"), read in one
// pass; false, with value left alone, for any other text (then
// convert_real reads it).
bool read_plain_decimal(std::string_view text, float& value);

}  // namespace text

#endif  // DECKPROP_TEXT_NUMBER_TEXT_H_
