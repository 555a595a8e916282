// The record writer: layouts of literals, blank skips, fixed-point and text
// fields, written as records whose first byte (the carriage control) picks
// the line advance written before them.
//
// A layout reads like the format it stands for:
//
//   constexpr Element kDeckName[] = {lit("0"), nX(6), lit("種類："), nX(2),
//                                    Aw(20)};
//   write_layout<kDeckName>(unit, name);  // compiled_layout.h
#ifndef DECKPROP_LEGACY_RUNTIME_RECORD_WRITER_H_
#define DECKPROP_LEGACY_RUNTIME_RECORD_WRITER_H_

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "legacy/runtime/output_unit.h"

namespace runtime {

enum class ElementKind { kLiteral, kBlanks, kFixed, kText, kBreak, kKeepLine };

// One element of a layout.
struct Element {
  ElementKind kind;
  int width = 0;            // nX: the blank count; Fw.d and Aw: w
  int decimals = 0;         // Fw.d: d
  std::string_view text{};  // literal bytes
};

// "text" or 'c': its bytes are appended.
constexpr Element lit(std::string_view text) {
  return {ElementKind::kLiteral, 0, 0, text};
}
// nX: n pending blanks, placed only if something follows in the record.
constexpr Element nX(int n) { return {ElementKind::kBlanks, n, 0, {}}; }
// Fw.d: the next value, a float, right-aligned in w bytes with d decimals.
constexpr Element Fw(int w, int d) { return {ElementKind::kFixed, w, d, {}}; }
// Aw: the next value, a byte string, in w bytes (0 <= w <= 132).
constexpr Element Aw(int w) { return {ElementKind::kText, w, 0, {}}; }
// '/': the record ends, the next element starts a new one.
inline constexpr Element kSlash{ElementKind::kBreak};
// '\': the layout is a prompt; its line stays continued.
inline constexpr Element kKeepLine{ElementKind::kKeepLine};

using Layout = std::span<const Element>;

// The layouts one after another as one layout, each starting a new record:
// writing it writes what writing them in turn does, at the cost of one.
// Only the last may be a prompt.
template <std::size_t... N>
constexpr auto join(const Element (&... parts)[N]) {
  std::array<Element, (N + ...) + sizeof...(N) - 1> joined{};
  std::size_t next = 0;
  auto append = [&](const auto& part) {
    if (next > 0) joined[next++] = kSlash;
    for (const Element& element : part) joined[next++] = element;
  };
  (append(parts), ...);
  return joined;
}

// A value for the next Fw.d (a float) or Aw (bytes) field.
struct FieldValue {
  // cppcheck-suppress noExplicitConstructor
  constexpr FieldValue(float v) : number(v) {}  // NOLINT: implicit by design
  // cppcheck-suppress noExplicitConstructor
  constexpr FieldValue(std::string_view v)  // NOLINT
      : is_text(true), text(v) {}
  bool is_text = false;
  float number = 0;
  std::string_view text{};
};

// The values match the layout's fields: as many, each of its field's kind.
bool values_match(Layout layout, std::span<const FieldValue> values);

// Writes the records of one layout element by element, its fields taking
// the values in order; values that do not match the fields throw
// std::invalid_argument.  A layout known at compile time is written by
// write_layout<kLayout> (compiled_layout.h), which checks its values when
// the program is compiled.
void interpret_layout(OutputUnit& unit, Layout layout,
                      std::span<const FieldValue> values);

// The list write: one record of a blank carriage control and the strings
// back to back, at most 79 bytes of text a record.  With no strings it is
// the empty record written before every prompt.
void write_strings(OutputUnit& unit,
                   std::initializer_list<std::string_view> strings = {});

// Keyboard-read hooks, called around a line read through the console unit.
void before_keyboard_read(OutputUnit& unit);
void after_keyboard_read(OutputUnit& unit);

// Ends an open line with CR LF; called for every unit when the program ends.
void close_unit(OutputUnit& unit);

// Writes a line outside the record writer (the pause and stop texts): CR LF
// first if the line is open, then the text and CR LF; the line state stays.
void write_notice(OutputUnit& unit, std::string_view text);

// The advance written before a record with this carriage control.  Its
// bytes lie in at least eight bytes of storage.
struct Advance {
  char bytes[8];
  std::size_t size;
  constexpr std::string_view text() const { return {bytes, size}; }
};
inline constexpr Advance kNewPage{"\r\n\f\b \r", 6};
inline constexpr Advance kSkipLine{"\r\n\r\n", 4};
inline constexpr Advance kNewLine{"\r\n", 2};
inline constexpr Advance kOverprint{"\r", 1};
inline constexpr Advance kNoAdvance{"", 0};
constexpr std::string_view advance_for(char carriage_control, bool line_open) {
  switch (carriage_control) {
    case '1':
      return kNewPage.text();
    case '0':
      return (line_open ? kSkipLine : kNewLine).text();
    case '+':
      return kOverprint.text();
    default:
      return (line_open ? kNewLine : kNoAdvance).text();
  }
}

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_RECORD_WRITER_H_
