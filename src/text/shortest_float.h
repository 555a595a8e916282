// The shortest decimal text that reads back as the same float, written as
// std::to_chars(first, last, value) writes it, byte for byte, in less of
// its time: a table's output row holds some fifty of them.
#ifndef DECKPROP_TEXT_SHORTEST_FLOAT_H_
#define DECKPROP_TEXT_SHORTEST_FLOAT_H_

#include <cstddef>
#include <string>

namespace text {

// The longest text write_shortest leaves: a sign, nine digits, a point and
// an exponent, "-1.23456789e-38".
inline constexpr std::size_t kShortestFloatBytes = 15;
// The room it needs: it writes whole words, past the text's end.
inline constexpr std::size_t kShortestFloatRoom = 24;

// Writes the value at `out` (room for kShortestFloatRoom bytes) and
// returns the end of its text: the shortest decimal in fixed notation, or
// in scientific notation when that takes fewer bytes (a tie goes to
// fixed), as std::to_chars does; a whole number in fixed notation is its
// exact value.
//   30.8241f -> "30.8241"   600 -> "600"   1e-7f -> "1e-07"   -0.0f -> "-0"
//   1e10f -> "1e+10"        an infinity -> "inf"   a NaN -> "nan" or "-nan"
char* write_shortest(char* out, float value);

// The same appended to a string, or as one.
void append_shortest(std::string& out, float value);
std::string shortest_text(float value);

}  // namespace text

#endif  // DECKPROP_TEXT_SHORTEST_FLOAT_H_
