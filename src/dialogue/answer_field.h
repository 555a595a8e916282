// Answer fields: one fixed-width field taken from the start of an answer
// line and converted by its kind; the rest of the line is ignored.
#ifndef DECKPROP_DIALOGUE_ANSWER_FIELD_H_
#define DECKPROP_DIALOGUE_ANSWER_FIELD_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "dialogue/input_buffer.h"
#include "dialogue/io_failure.h"

namespace dialogue {

struct Session;

enum class FieldKind { kInteger, kReal, kText };

// A field: I (integer), F (real, with d decimals) or A (text), w bytes.
struct Field {
  FieldKind kind;
  int width;
  int decimals = 0;
};

inline constexpr Field kI2{FieldKind::kInteger, 2};
inline constexpr Field kF10_0{FieldKind::kReal, 10, 0};
inline constexpr Field kA4{FieldKind::kText, 4};
inline constexpr Field kA6{FieldKind::kText, 6};
inline constexpr Field kA20{FieldKind::kText, 20};

// Converts the collected text of an I field; F6101, F6100, F6302 or F6303 on
// failure.  "" and "-" give 0; "#3" is 3 (a bare # is base 16).
IoCode convert_integer(std::string_view text, std::int32_t& value);
// Converts the collected text of an F field with d decimals; F6102, F6103
// or F6104 on failure.  "" "+" "." give 0; "1.5+2" is 150; "2-1" is 0.2.
IoCode convert_real(std::string_view text, int decimals, float& value);

// Takes one field from the buffer's current line (not the rest of the line)
// and converts it.  Returns kNone or the failure code.
IoCode take_field(InputBuffer& input, const Field& field, std::int32_t& value);
IoCode take_field(InputBuffer& input, const Field& field, float& value);
IoCode take_field(InputBuffer& input, const Field& field,
                  std::span<char> value);

// Skips the rest of the current line: up to and including its LF, or, for
// a terminal, the whole buffer.
IoCode skip_rest_of_line(InputBuffer& input);

// Reads one answer into the target, keeping the console line state in step
// with the keyboard.  A failure ends the program (": READ(CON)").
void read_answer(Session& session, const Field& field, std::int32_t& value);
void read_answer(Session& session, const Field& field, float& value);
void read_answer(Session& session, const Field& field, std::span<char> value);

}  // namespace dialogue

#endif  // DECKPROP_DIALOGUE_ANSWER_FIELD_H_
