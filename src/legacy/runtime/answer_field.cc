/*
 * Reads one answer from the keyboard or from redirected input into an integer, a real or a
 * blank-padded text. The read_answer overloads share read_one_answer, which takes the field, drops
 * the rest of its line and raises any failure. The take_field overloads return an IoCode instead
 * of throwing, and numeric ones first gather their bytes with collect_numeric and then convert
 * them.
 */
#include "legacy/runtime/answer_field.h"

#include <algorithm>
#include <cstdint>

#include "legacy/runtime/record_writer.h"
#include "legacy/runtime/session.h"
#include "text/number_text.h"

namespace runtime {
namespace {

using text::convert_integer;
using text::convert_real;

// The collected text of an I or F field.
struct NumericText {
  char bytes[kInputBufferSize];
  std::size_t length = 0;
  std::string_view view() const { return {bytes, length}; }
};

// Collects the text of an I or F field: at most w bytes, ended early by the
// line end (not consumed) or a comma (consumed); blanks, tabs and leading
// zeros are skipped but count toward w.
IoCode collect_numeric(InputBuffer& input, const Field& field,
                       NumericText& text) {
  // Each pass stores at most one byte, so limiting the width to the buffer's size keeps text.bytes
  // from overflowing.
  const int width = std::min(field.width, static_cast<int>(kInputBufferSize));
  for (int taken = 0; taken < width; ++taken) {
    const int c = input.peek();
    if (c < 0) return input.failure();
    if (c == '\r' || c == '\n') break;
    input.advance();
    if (c == ',') break;
    if (c == ' ' || c == '\t') continue;
    // Only zeros before the first stored byte are dropped. With width 5, "0 10," stores "10" and
    // uses up the comma, "0.5" stores ".5", and a lone "0" leaves the text empty for the
    // conversion.
    if (c == '0' && text.length == 0) continue;
    text.bytes[text.length++] = static_cast<char>(c);
  }
  return IoCode::kNone;
}

}  // namespace

IoCode take_field(InputBuffer& input, const Field& field, std::int32_t& value) {
  NumericText text;
  const IoCode code = collect_numeric(input, field, text);
  if (code != IoCode::kNone) return code;
  return convert_integer(text.view(), value);
}

IoCode take_field(InputBuffer& input, const Field& field, float& value) {
  NumericText text;
  const IoCode code = collect_numeric(input, field, text);
  if (code != IoCode::kNone) return code;
  return convert_real(text.view(), field.decimals, value);
}

IoCode take_field(InputBuffer& input, const Field& field,
                  std::span<char> value) {
  // A field wider than its target passes over its first bytes.
  const std::size_t width = static_cast<std::size_t>(field.width);
  // With width 25 and a target of 20, the first 5 bytes are passed over and the next 20 kept; with
  // width 4, 4 are kept and 16 blanks follow. A comma is ordinary text here.
  const std::size_t skip = width > value.size() ? width - value.size() : 0;
  const std::size_t copy = std::min(width, value.size());
  std::size_t copied = 0;
  for (std::size_t taken = 0; taken < skip + copy; ++taken) {
    const int c = input.peek();
    if (c < 0) return input.failure();
    if (c == '\r' || c == '\n') break;  // the line end stays unread
    input.advance();
    if (taken >= skip) value[copied++] = static_cast<char>(c);
  }
  std::fill(value.begin() + static_cast<long>(copied), value.end(), ' ');
  return IoCode::kNone;
}

// From a file or pipe the line is read through its '\n', so that the next answer starts on a fresh
// line. Input that ends before a '\n' gives a failure code, even when the field itself was read.
IoCode skip_rest_of_line(InputBuffer& input) {
  if (input.kind() == InputKind::kTerminal) {
    input.discard();
    return IoCode::kNone;
  }
  for (;;) {
    const int c = input.peek();
    if (c < 0) return input.failure();
    input.advance();
    if (c == '\n') return IoCode::kNone;
  }
}

namespace {

// The type of value picks the take_field overload.
template <typename Target>
void read_one_answer(Session& session, const Field& field, Target&& value) {
  // Input waiting from before the question is discarded only at a console. In redirected input the
  // waiting bytes are the answers to later questions and must stay.
  if (session.keyboard_is_console) {
    before_keyboard_read(session.console);
    session.input.discard();
  }
  IoCode code = take_field(session.input, field, value);
  if (code == IoCode::kNone) code = skip_rest_of_line(session.input);
  if (code != IoCode::kNone) {
    raise_io_failure(code, Statement::kRead, session.console.name());
  }
  if (session.keyboard_is_console) after_keyboard_read(session.console);
}

}  // namespace

void read_answer(Session& session, const Field& field, std::int32_t& value) {
  read_one_answer(session, field, value);
}

void read_answer(Session& session, const Field& field, float& value) {
  read_one_answer(session, field, value);
}

void read_answer(Session& session, const Field& field, std::span<char> value) {
  read_one_answer(session, field, value);
}

}  // namespace runtime
