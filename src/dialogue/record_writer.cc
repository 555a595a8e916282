#include "dialogue/record_writer.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/fixed_field.h"

// The linker's bounds of the program's own code and initialized data, where
// every constant layout lies.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" char __executable_start[];
extern "C" char edata[];

namespace dialogue {
namespace {

using text::FixedField;
using text::format_fixed;
using text::kMaxFieldWidth;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kListRecordText = 79;  // bytes of text a list record

// One record under construction: the bytes placed so far, the blanks
// requested but not yet placed, and whether its first piece has gone out.
class RecordBuilder {
 public:
  // The buffer is left as it is: only placed bytes are ever read.
  // cppcheck-suppress uninitMemberVar
  explicit RecordBuilder(OutputUnit& unit) : unit_(unit) {}

  void request_blanks(int n) { pending_blanks_ += n; }
  void drop_blanks() { pending_blanks_ = 0; }

  // Places the pending blanks, then the bytes.
  void place(std::string_view bytes) {
    const std::size_t blanks = static_cast<std::size_t>(pending_blanks_);
    pending_blanks_ = 0;
    if (size_ + blanks + bytes.size() <= kRecordBufferSize) {
      if (blanks > 0) std::memset(record_ + size_, ' ', blanks);
      if (!bytes.empty()) {
        std::memcpy(record_ + size_ + blanks, bytes.data(), bytes.size());
      }
      size_ += blanks + bytes.size();
      return;
    }
    for (std::size_t i = 0; i < blanks; ++i) put(' ');
    for (char c : bytes) put(c);
  }

  // Room for w bytes after the pending blanks, which are placed; nullptr
  // when the record has no such room (then place() the bytes instead).
  char* reserve(std::size_t w) {
    const std::size_t blanks = static_cast<std::size_t>(pending_blanks_);
    if (size_ + blanks + w > kRecordBufferSize) return nullptr;
    std::memset(record_ + size_, ' ', blanks);
    size_ += blanks;
    pending_blanks_ = 0;
    return record_ + size_;
  }
  // The w reserved bytes are filled.
  void commit(std::size_t w) { size_ += w; }

  // Starts the record as a copy of a template of at most 132 bytes;
  // returns where its bytes are, for the fields to be filled in.
  char* load(const char* bytes, std::size_t size) {
    std::memcpy(record_, bytes, size);
    size_ = size;
    return record_;
  }

  // Ends the record: a record with nothing placed is a single blank.
  void end_record() {
    drop_blanks();
    if (size_ == 0 && !first_piece_written_) put(' ');
    write_piece();
    first_piece_written_ = false;
  }

 private:
  // A full buffer goes out as a piece before the next byte is placed.
  void put(char c) {
    if (size_ == kRecordBufferSize) write_piece();
    record_[size_++] = c;
  }

  // The first piece carries the carriage control and its advance; later
  // pieces of the same record are plain text.
  void write_piece() {
    const std::string_view piece(record_, size_);
    if (first_piece_written_ || unit_.line_continued) {
      unit_.emit(piece);
    } else {
      // The advance goes in front of the text, over the carriage control,
      // and both go out as one request.
      const std::string_view advance = advance_for(piece[0], unit_.line_open);
      char* start = record_ + 1 - advance.size();
      if (!advance.empty()) std::memcpy(start, advance.data(), advance.size());
      unit_.emit(std::string_view(start, advance.size() + size_ - 1));
    }
    if (!first_piece_written_) {
      unit_.line_open = true;
      unit_.line_continued = false;
      first_piece_written_ = true;
    }
    size_ = 0;
  }

  static constexpr std::size_t kLongestAdvance = 6;  // CR LF FF BS SP CR

  OutputUnit& unit_;
  // The record, with room before it for its advance.
  char buffer_[kLongestAdvance + kRecordBufferSize];
  char* const record_ = buffer_ + kLongestAdvance;  // [0, size_) are placed
  std::size_t size_ = 0;
  int pending_blanks_ = 0;
  bool first_piece_written_ = false;
};

// Aw into exactly w bytes: right-aligned after blanks when shorter, cut to
// its first w bytes when longer.
void fill_text_field(char* to, std::size_t w, std::string_view value) {
  if (value.size() >= w) {
    if (w > 0) std::memcpy(to, value.data(), w);
    return;
  }
  std::memset(to, ' ', w - value.size());
  if (!value.empty())
    std::memcpy(to + w - value.size(), value.data(), value.size());
}

// A layout in static storage never changes, so it is compiled once into a
// block: the bytes every write of it produces after the advance of its first
// record, that is each record's text after its carriage control, the later
// records led by the advance they take on a line left open by the record
// before; holes mark where the fields go (a field always takes exactly w
// bytes, and a number's hole holds the text it was last written with).
// Writing it is then the fields that changed, written into the block, and
// the first record's advance and one copy of the block into the held output.
// A layout elsewhere (built at run time), one whose carriage control is a
// field's byte, and any layout written to a unit that does not hold its
// output are interpreted.

// The bits of no float: a hole that has shown nothing yet, or shows text.
constexpr std::uint64_t kNothingShown = std::uint64_t{1} << 32;

struct Hole {
  std::uint16_t offset = 0;  // into the block
  std::uint8_t width = 0;
  bool text = false;
  FixedField number;  // a number's field
  // A number's field keeps in the block the text it was last written with,
  // and here the bits of that value: an unchanged value (a sweep's
  // dimensions) is not written again.
  std::uint64_t shown = 0;
};
struct CompiledLayout {
  const Element* elements = nullptr;  // the key
  std::size_t count = 0;
  bool usable = false;  // false: interpret it
  bool prompt = false;
  char first_control = ' ';  // the first record's carriage control
  std::uint32_t bytes = 0;   // the block, into template_bytes
  std::uint32_t size = 0;
  std::uint16_t holes = 0;  // into template_holes
  std::uint16_t hole_count = 0;
};

constexpr std::size_t kTemplateBytes = std::size_t{32} * 1024;
constexpr std::size_t kTemplateHoles = 2048;
constexpr std::size_t kCompiledLayouts = 256;  // the program has about 60

char template_bytes[kTemplateBytes];
std::size_t template_bytes_used = 0;
// All zero until compiled into: no page of it is touched before.
constinit Hole template_holes[kTemplateHoles];
std::size_t template_holes_used = 0;
CompiledLayout compiled_layouts[kCompiledLayouts];

bool in_static_storage(const void* p) {
  const char* c = static_cast<const char*>(p);
  return c >= __executable_start && c < edata;
}

// Builds a layout's block in the arenas, a record at a time.
class BlockCompiler {
 public:
  explicit BlockCompiler(CompiledLayout& out)
      : out_(out),
        bytes_mark_(template_bytes_used),
        holes_mark_(template_holes_used) {
    out_.bytes = static_cast<std::uint32_t>(template_bytes_used);
    out_.holes = static_cast<std::uint16_t>(template_holes_used);
  }

  bool literal(std::string_view text) {
    return place_blanks() && append(text.data(), text.size());
  }
  void blanks(int n) { pending_ += static_cast<std::size_t>(std::max(n, 0)); }
  bool field(std::size_t w, int decimals, bool text) {
    if (!place_blanks() || template_holes_used + holes_ == kTemplateHoles ||
        decimals < 0) {
      return false;
    }
    // The record's holes wait past the arena's end until the record ends.
    template_holes[template_holes_used + holes_++] =
        Hole{static_cast<std::uint16_t>(size_), static_cast<std::uint8_t>(w),
             text, FixedField(static_cast<int>(w), decimals), kNothingShown};
    return append(nullptr, w);
  }
  // Moves the record into the block: its advance (after the first), its
  // text, its holes.
  bool end_record() {
    pending_ = 0;
    if (size_ == 0) record_[size_++] = ' ';  // an empty record is a blank
    // The carriage control must be a constant byte.
    Hole* const holes = template_holes + template_holes_used;
    if (holes_ > 0 && holes[0].offset == 0 && holes[0].width > 0) {
      return false;
    }
    const char control = record_[0];
    std::string_view advance;
    if (first_) {
      out_.first_control = control;
    } else {
      advance = advance_for(control, /*line_open=*/true);
    }
    const std::size_t text = size_ - 1;
    if (template_bytes_used + advance.size() + text > kTemplateBytes) {
      return false;
    }
    char* to = template_bytes + template_bytes_used;
    std::copy(advance.begin(), advance.end(), to);
    std::copy_n(record_ + 1, text, to + advance.size());
    const std::size_t start = template_bytes_used + advance.size() - out_.bytes;
    for (std::size_t h = 0; h < holes_; ++h) {
      // (A zero-width hole may stand on the carriage control.)
      holes[h].offset = static_cast<std::uint16_t>(
          start + std::max<std::size_t>(holes[h].offset, 1) - 1);
    }
    template_holes_used += holes_;
    template_bytes_used += advance.size() + text;
    size_ = 0;
    holes_ = 0;
    first_ = false;
    return true;
  }
  void keep_line() { out_.prompt = true; }

  // Completes the layout; false (the arenas as they were) if it could not
  // be compiled.
  bool finish(bool compiled) {
    if (compiled) compiled = end_record();
    if (!compiled) {
      template_bytes_used = bytes_mark_;
      template_holes_used = holes_mark_;
      return false;
    }
    out_.size = static_cast<std::uint32_t>(template_bytes_used - out_.bytes);
    out_.hole_count =
        static_cast<std::uint16_t>(template_holes_used - out_.holes);
    return true;
  }

 private:
  bool place_blanks() {
    const std::size_t n = pending_;
    pending_ = 0;
    return append(nullptr, n);
  }
  // Appends n bytes (or n blanks when bytes is null) to the record.
  bool append(const char* bytes, std::size_t n) {
    if (size_ + n > kRecordBufferSize) return false;
    if (bytes != nullptr) {
      std::copy_n(bytes, n, record_ + size_);
    } else {
      std::fill_n(record_ + size_, n, ' ');
    }
    size_ += n;
    return true;
  }

  CompiledLayout& out_;
  const std::size_t bytes_mark_;
  const std::size_t holes_mark_;
  char record_[kRecordBufferSize] = {};
  std::size_t size_ = 0;
  std::size_t pending_ = 0;
  std::size_t holes_ = 0;
  bool first_ = true;
};

// Compiles the layout into the arenas; false if it cannot be compiled.
bool compile(Layout layout, CompiledLayout& out) {
  BlockCompiler block(out);
  bool ok = true;
  for (const Element& element : layout) {
    switch (element.kind) {
      case ElementKind::kLiteral:
        ok = block.literal(element.text);
        break;
      case ElementKind::kBlanks:
        block.blanks(element.width);
        break;
      case ElementKind::kFixed:
        ok = block.field(static_cast<std::size_t>(
                             std::clamp(element.width, 1, kMaxFieldWidth)),
                         element.decimals, /*text=*/false);
        break;
      case ElementKind::kText:
        ok = block.field(static_cast<std::size_t>(
                             std::clamp(element.width, 0, kMaxFieldWidth)),
                         0, /*text=*/true);
        break;
      case ElementKind::kBreak:
        ok = block.end_record();
        break;
      case ElementKind::kKeepLine:
        block.keep_line();
        break;
    }
    if (!ok) break;
  }
  return block.finish(ok);
}

// The compiled form of a layout in static storage, or null.  (A layout
// built at run time never lies where a static one does, so only a layout
// met for the first time needs its storage checked.)
const CompiledLayout* compiled_form(Layout layout) {
  const std::size_t start =
      (reinterpret_cast<std::uintptr_t>(layout.data()) >> 4) % kCompiledLayouts;
  for (std::size_t probe = 0; probe < kCompiledLayouts; ++probe) {
    CompiledLayout& slot = compiled_layouts[(start + probe) % kCompiledLayouts];
    if (slot.elements == layout.data() && slot.count == layout.size()) {
      return slot.usable ? &slot : nullptr;
    }
    if (slot.elements == nullptr) {
      if (!in_static_storage(layout.data())) return nullptr;
      slot.elements = layout.data();
      slot.count = layout.size();
      slot.usable = compile(layout, slot);
      return slot.usable ? &slot : nullptr;
    }
  }
  return nullptr;
}

// Writes the compiled layout into the unit's held output; false, with
// nothing written, when the unit has no room for it.
bool write_compiled(OutputUnit& unit, const CompiledLayout& layout,
                    std::span<const FieldValue> values) {
  assert(values.size() == layout.hole_count);
  // The first record's carriage control is text on a continued line.  The
  // advance is copied as eight bytes when the block covers the excess.
  std::uint64_t advance = static_cast<unsigned char>(layout.first_control);
  std::size_t advance_size = 1;
  if (!unit.line_continued) {
    const std::string_view text =
        advance_for(layout.first_control, unit.line_open);
    std::memcpy(&advance, text.data(), sizeof advance);
    advance_size = text.size();
  }
  const std::size_t total = advance_size + layout.size;
  if (total > 0) {
    char* const to = unit.reserve(total);
    if (to == nullptr) return false;
    if (total >= sizeof advance) {
      std::memcpy(to, &advance, sizeof advance);
    } else {
      std::memcpy(to, &advance, advance_size);
    }
    // The fields that changed are written into the kept block, which then
    // goes out whole.
    char* const kept = template_bytes + layout.bytes;
    Hole* hole = template_holes + layout.holes;
    const std::size_t hole_count = layout.hole_count;
    for (std::size_t h = 0; h < hole_count; ++h, ++hole) {
      const FieldValue& value = values[h];
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value.number, sizeof bits);
      if (hole->shown == bits) continue;  // its text stands in the block
      char* const field = kept + hole->offset;
      if (hole->text) {
        fill_text_field(field, hole->width, value.text);
      } else {
        hole->number.write(value.number, field);
        hole->shown = bits;
      }
    }
    std::memcpy(to + advance_size, kept, layout.size);
    unit.commit(total);
  }
  unit.line_open = true;
  unit.line_continued = layout.prompt;
  return true;
}

}  // namespace

std::string_view advance_for(char carriage_control, bool line_open) {
  // Each advance lies in eight bytes of storage, so that it can be copied as
  // eight.
  struct Advance {
    char bytes[8];
    std::size_t size;
    constexpr std::string_view text() const { return {bytes, size}; }
  };
  static constexpr Advance kNewPage{"\r\n\f\b \r", 6};
  static constexpr Advance kSkipLine{"\r\n\r\n", 4};
  static constexpr Advance kNewLine{"\r\n", 2};
  static constexpr Advance kOverprint{"\r", 1};
  static constexpr Advance kNone{"", 0};
  switch (carriage_control) {
    case '1':
      return kNewPage.text();
    case '0':
      return (line_open ? kSkipLine : kNewLine).text();
    case '+':
      return kOverprint.text();
    default:
      return (line_open ? kNewLine : kNone).text();
  }
}

void write_layout(OutputUnit& unit, Layout layout,
                  std::initializer_list<FieldValue> values) {
  write_layout(unit, layout, std::span<const FieldValue>(values));
}

namespace {

// Writes the layout element by element.
[[gnu::noinline]] void interpret_layout(OutputUnit& unit, Layout layout,
                                        std::span<const FieldValue> values) {
  RecordBuilder record(unit);
  bool prompt = false;
  std::size_t next_value = 0;
  for (const Element& element : layout) {
    switch (element.kind) {
      case ElementKind::kLiteral:
        record.place(element.text);
        break;
      case ElementKind::kBlanks:
        record.request_blanks(element.width);
        break;
      case ElementKind::kFixed: {
        assert(next_value < values.size() && !values[next_value].is_text);
        const int w = std::clamp(element.width, 1, kMaxFieldWidth);
        const std::size_t width = static_cast<std::size_t>(w);
        const float value = values[next_value++].number;
        if (char* room = record.reserve(width)) {
          format_fixed(value, w, element.decimals, {room, width});
          record.commit(width);
        } else {
          char field[kMaxFieldWidth];
          format_fixed(value, w, element.decimals, field);
          record.place(std::string_view(field, width));
        }
        break;
      }
      case ElementKind::kText: {
        assert(next_value < values.size() && values[next_value].is_text);
        const std::size_t width = static_cast<std::size_t>(
            std::clamp(element.width, 0, kMaxFieldWidth));
        const std::string_view text = values[next_value++].text;
        if (char* room = record.reserve(width)) {
          fill_text_field(room, width, text);
          record.commit(width);
        } else {
          char field[kMaxFieldWidth];
          fill_text_field(field, width, text);
          record.place(std::string_view(field, width));
        }
        break;
      }
      case ElementKind::kBreak:
        record.end_record();
        break;
      case ElementKind::kKeepLine:
        prompt = true;
        break;
    }
  }
  record.end_record();
  if (prompt) unit.line_continued = true;
}

}  // namespace

void write_layout(OutputUnit& unit, Layout layout,
                  std::span<const FieldValue> values) {
  if (const CompiledLayout* c = compiled_form(layout)) {
    if (write_compiled(unit, *c, values)) return;
  }
  interpret_layout(unit, layout, values);
}

void write_strings(OutputUnit& unit,
                   std::initializer_list<std::string_view> strings) {
  if (strings.size() == 0) {  // the empty record, a layout's to write
    static constexpr Element kEmptyRecord[] = {lit(" ")};
    write_layout(unit, kEmptyRecord);
    return;
  }
  RecordBuilder record(unit);
  record.place(" ");
  std::size_t text = 0;
  for (std::string_view s : strings) {
    // A string goes in whole only while the text stays under 79 bytes;
    // otherwise the record is filled to 79 and the rest starts a new one.
    while (text + s.size() >= kListRecordText) {
      const std::size_t fill = kListRecordText - text;
      record.place(s.substr(0, fill));
      record.end_record();
      record.place(" ");
      text = 0;
      s.remove_prefix(fill);
    }
    record.place(s);
    text += s.size();
  }
  record.end_record();
}

void before_keyboard_read(OutputUnit& unit) {
  if (unit.line_open && !unit.line_continued) unit.emit(kLineEnd);
  unit.line_continued = false;
}

void after_keyboard_read(OutputUnit& unit) { unit.line_open = false; }

void close_unit(OutputUnit& unit) {
  if (unit.line_open) {
    unit.emit(kLineEnd);
    unit.line_open = false;
  }
}

void write_notice(OutputUnit& unit, std::string_view text) {
  // The line end an open line takes first, the text, its own line end.
  char line[kLineEnd.size() + kRecordBufferSize + kLineEnd.size()];
  const std::size_t lead = unit.line_open ? kLineEnd.size() : 0;
  const std::size_t n = std::min(text.size(), kRecordBufferSize);
  std::copy_n(kLineEnd.begin(), lead, line);
  std::copy_n(text.begin(), n, line + lead);
  std::copy(kLineEnd.begin(), kLineEnd.end(), line + lead + n);
  const std::string_view bytes(line, lead + n + kLineEnd.size());
  // Held output takes it in one piece; otherwise the first line end is a
  // request of its own.
  if (char* const to = unit.reserve(bytes.size())) {
    std::copy(bytes.begin(), bytes.end(), to);
    unit.commit(bytes.size());
    return;
  }
  unit.emit(bytes.substr(0, lead));
  unit.emit(bytes.substr(lead));
}

}  // namespace dialogue
