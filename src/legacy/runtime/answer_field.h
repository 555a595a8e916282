// Answer fields: one fixed-width field taken from the start of an answer
// line and converted by its kind; the rest of the line is ignored.
#ifndef DECKPROP_LEGACY_RUNTIME_ANSWER_FIELD_H_
#define DECKPROP_LEGACY_RUNTIME_ANSWER_FIELD_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "legacy/runtime/input_buffer.h"
#include "legacy/runtime/io_failure.h"

namespace runtime {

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

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_ANSWER_FIELD_H_
