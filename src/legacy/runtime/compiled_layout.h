// Layouts compiled when the program is compiled.
//
// A layout known at compile time becomes a block: the bytes every write of
// it produces after the advance of its first record (each record's text
// after its carriage control, the later records led by the advance they
// take on a line left open by the record before), with holes where the
// fields go; a field always takes exactly w bytes.  Writing it is the first
// record's advance, a copy of the block and the fields written into it.
//
//   static constexpr Element kDeckName[] = {lit("0"), nX(6), lit("種類："),
//                                           nX(2), Aw(20)};
//   write_layout<kDeckName>(unit, name);      // a string_view: compiles
//   write_layout<kDeckName>(unit, 1.5f);      // a float for Aw: does not
//
// The values must match the layout's fields in count and kind (a float for
// Fw.d, a std::string_view for Aw), or the write does not compile.  A
// KeptLayout also keeps each number's last text, so that an unchanged
// value (a sweep's dimensions) is not formatted again.  A layout whose
// carriage control is a field, or a record longer than the record buffer,
// is written element by element, as is any layout written to a unit that
// does not hold its output.
#ifndef DECKPROP_LEGACY_RUNTIME_COMPILED_LAYOUT_H_
#define DECKPROP_LEGACY_RUNTIME_COMPILED_LAYOUT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "legacy/runtime/output_unit.h"
#include "legacy/runtime/record_writer.h"
#include "text/fixed_field.h"

namespace runtime {

// A hole of a block: where a field goes and how it is written.
struct BlockHole {
  std::uint16_t offset = 0;  // into the block
  std::uint8_t width = 0;
  bool text = false;
  text::FixedField number{};  // a number's field
};

// The bits of no float: a hole that has shown nothing yet, or shows text.
inline constexpr std::uint64_t kNothingShown = std::uint64_t{1} << 32;

// A compiled block as the writer reads it.
struct BlockView {
  std::span<const char> bytes;
  std::span<const BlockHole> holes;
  char first_control = ' ';  // the first record's carriage control
  bool prompt = false;       // the layout ends keeping its line
};

// Writes the block into the unit's held output, the values into its holes;
// `kept` (the block's bytes, or null to take them from the block) keeps
// each number's text, and `shown` the bits of the values they show.
// Returns false, with nothing written, when the unit has no room for it.
bool write_block(OutputUnit& unit, const BlockView& block, char* kept,
                 std::uint64_t* shown, std::span<const FieldValue> values);

namespace layout_compiler {

inline constexpr std::size_t kMaxBlock = 4096;  // bytes of the largest block
inline constexpr std::size_t kMaxHoles = 96;

// A block being built, in room for the largest one.
struct Scratch {
  std::array<char, kMaxBlock> bytes{};
  std::array<BlockHole, kMaxHoles> holes{};
  std::size_t size = 0;
  std::size_t hole_count = 0;
  char first_control = ' ';
  bool prompt = false;
  bool usable = true;  // false: the layout is interpreted
};

constexpr std::size_t clamp_width(int w, int lowest) {
  return static_cast<std::size_t>(w < lowest ? lowest
                                  : w > text::kMaxFieldWidth
                                      ? text::kMaxFieldWidth
                                      : w);
}

// Compiles the layout a record at a time, as the interpreter writes it.
constexpr Scratch compile(Layout layout) {
  Scratch out;
  std::array<char, kRecordBufferSize> record{};
  std::array<BlockHole, kMaxHoles> record_holes{};
  std::size_t size = 0;
  std::size_t pending = 0;
  std::size_t holes = 0;
  bool first = true;
  auto append = [&](std::string_view bytes, std::size_t blanks) {
    if (size + blanks + bytes.size() > kRecordBufferSize) return false;
    for (std::size_t i = 0; i < blanks; ++i) record[size++] = ' ';
    for (char c : bytes) record[size++] = c;
    return true;
  };
  auto place_blanks = [&] {
    const std::size_t n = pending;
    pending = 0;
    return append({}, n);
  };
  auto field = [&](std::size_t w, int decimals, bool is_text) {
    if (!place_blanks() || out.hole_count + holes == kMaxHoles ||
        decimals < 0) {
      return false;
    }
    record_holes[holes++] = BlockHole{
        static_cast<std::uint16_t>(size), static_cast<std::uint8_t>(w), is_text,
        text::FixedField(static_cast<int>(w), decimals)};
    return append({}, w);
  };
  // Moves the record into the block: its advance (after the first), its
  // text, its holes.
  auto end_record = [&] {
    pending = 0;
    if (size == 0) record[size++] = ' ';  // an empty record is a blank
    // The carriage control must be a constant byte.
    if (holes > 0 && record_holes[0].offset == 0 && record_holes[0].width > 0) {
      return false;
    }
    const char control = record[0];
    std::string_view advance;
    if (first) {
      out.first_control = control;
    } else {
      advance = advance_for(control, /*line_open=*/true);
    }
    const std::size_t text_size = size - 1;
    if (out.size + advance.size() + text_size > kMaxBlock) return false;
    const std::size_t start = out.size + advance.size();
    for (char c : advance) out.bytes[out.size++] = c;
    for (std::size_t i = 1; i < size; ++i) out.bytes[out.size++] = record[i];
    for (std::size_t h = 0; h < holes; ++h) {
      BlockHole hole = record_holes[h];
      // (A zero-width hole may stand on the carriage control.)
      const std::size_t at = hole.offset > 0 ? hole.offset : 1;
      hole.offset = static_cast<std::uint16_t>(start + at - 1);
      out.holes[out.hole_count++] = hole;
    }
    size = 0;
    holes = 0;
    first = false;
    return true;
  };
  bool ok = true;
  for (const Element& element : layout) {
    switch (element.kind) {
      case ElementKind::kLiteral:
        ok = place_blanks() && append(element.text, 0);
        break;
      case ElementKind::kBlanks:
        pending +=
            static_cast<std::size_t>(element.width > 0 ? element.width : 0);
        break;
      case ElementKind::kFixed:
        ok = field(clamp_width(element.width, 1), element.decimals, false);
        break;
      case ElementKind::kText:
        ok = field(clamp_width(element.width, 0), 0, true);
        break;
      case ElementKind::kBreak:
        ok = end_record();
        break;
      case ElementKind::kKeepLine:
        out.prompt = true;
        break;
    }
    if (!ok) break;
  }
  if (ok) ok = end_record();
  if (!ok) return Scratch{.usable = false};
  return out;
}

// The layout's elements: an array of them, or anything with a layout()
// found by argument-dependent lookup.
template <std::size_t N>
constexpr Layout elements_of(const Element (&layout)[N]) {
  return layout;
}
template <std::size_t N>
constexpr Layout elements_of(const std::array<Element, N>& layout) {
  return layout;
}
constexpr Layout elements_of(const Layout& layout) { return layout; }

// What a layout's fields are, in order: true for Aw, false for Fw.d.
template <std::size_t N>
struct FieldKinds {
  std::array<bool, N> text{};
};
template <std::size_t N>
constexpr FieldKinds<N> field_kinds(Layout layout) {
  FieldKinds<N> kinds;
  std::size_t n = 0;
  for (const Element& e : layout) {
    if (e.kind == ElementKind::kFixed) kinds.text[n++] = false;
    if (e.kind == ElementKind::kText) kinds.text[n++] = true;
  }
  return kinds;
}
constexpr std::size_t field_count(Layout layout) {
  return static_cast<std::size_t>(
      std::ranges::count_if(layout, [](const Element& e) {
        return e.kind == ElementKind::kFixed || e.kind == ElementKind::kText;
      }));
}

// The block of a layout, in storage of its own size.
template <std::size_t N, std::size_t H>
struct Block {
  std::array<char, N> bytes{};
  std::array<BlockHole, H> holes{};
  char first_control = ' ';
  bool prompt = false;
  bool usable = false;
  constexpr BlockView view() const {
    return {bytes, holes, first_control, prompt};
  }
};

template <const auto& kLayout>
struct Compiled {
  static constexpr Layout kElements = elements_of(kLayout);
  static constexpr Scratch kScratch = compile(kElements);
  static constexpr std::size_t kFields = field_count(kElements);
  static constexpr auto kBlock = [] {
    Block<kScratch.size, kScratch.hole_count> block;
    for (std::size_t i = 0; i < kScratch.size; ++i)
      block.bytes[i] = kScratch.bytes[i];
    for (std::size_t i = 0; i < kScratch.hole_count; ++i)
      block.holes[i] = kScratch.holes[i];
    block.first_control = kScratch.first_control;
    block.prompt = kScratch.prompt;
    block.usable = kScratch.usable;
    return block;
  }();

  // The values match the fields: as many, and each of its field's kind.
  template <class... Values>
  static constexpr bool matches() {
    if (sizeof...(Values) != kFields) return false;
    constexpr FieldKinds<kFields> kinds = field_kinds<kFields>(kElements);
    constexpr std::array<bool, sizeof...(Values)> is_number = {
        std::is_same_v<Values, float>...};
    constexpr std::array<bool, sizeof...(Values)> is_text = {
        std::is_convertible_v<const Values&, std::string_view>...};
    for (std::size_t i = 0; i < sizeof...(Values); ++i) {
      if (kinds.text[i] ? !is_text[i] : !is_number[i]) return false;
    }
    return true;
  }
};

}  // namespace layout_compiler

// Writes a layout without fields.
template <const auto& kLayout>
void write_layout(OutputUnit& unit) {
  using C = layout_compiler::Compiled<kLayout>;
  static_assert(C::kFields == 0, "the layout has fields: give their values");
  if constexpr (C::kBlock.usable) {
    if (write_block(unit, C::kBlock.view(), nullptr, nullptr, {})) return;
  }
  interpret_layout(unit, C::kElements, {});
}

// A layout with fields, and the texts its fields last showed.
template <const auto& kLayout>
class KeptLayout {
  using C = layout_compiler::Compiled<kLayout>;

 public:
  KeptLayout() { shown_.fill(kNothingShown); }

  // Writes the layout, the values in its fields in order.
  template <class... Values>
  void write(OutputUnit& unit, const Values&... values) {
    static_assert(C::template matches<Values...>(),
                  "the values do not match the layout's fields: a float for "
                  "each Fw.d, a std::string_view for each Aw, in order");
    const std::array<FieldValue, sizeof...(Values)> list = {
        FieldValue(values)...};
    if constexpr (C::kBlock.usable) {
      if (write_block(unit, C::kBlock.view(), kept_.data(), shown_.data(),
                      list)) {
        return;
      }
    }
    interpret_layout(unit, C::kElements, list);
  }

 private:
  std::array<char, C::kBlock.bytes.size()> kept_ = C::kBlock.bytes;
  std::array<std::uint64_t, C::kBlock.holes.size()> shown_{};
};

// The writer of a layout without fields, for a table of them.
using LayoutWriter = void (*)(OutputUnit& unit);

// Writes a layout with fields, its values in order, with no text kept.
template <const auto& kLayout, class Value, class... Values>
void write_layout(OutputUnit& unit, const Value& value,
                  const Values&... values) {
  KeptLayout<kLayout>().write(unit, value, values...);
}

}  // namespace runtime

#endif  // DECKPROP_LEGACY_RUNTIME_COMPILED_LAYOUT_H_
