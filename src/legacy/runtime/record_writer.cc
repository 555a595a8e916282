#include "legacy/runtime/record_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "legacy/runtime/compiled_layout.h"
#include "text/fixed_field.h"

namespace runtime {
namespace {

using text::FixedField;
using text::format_fixed;
using text::kMaxFieldWidth;

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kListRecordText = 79;  // bytes of text a list record

constexpr Element kEmptyRecord[] = {lit(" ")};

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

}  // namespace

bool write_block(OutputUnit& unit, const BlockView& block, char* kept,
                 std::uint64_t* shown, std::span<const FieldValue> values) {
  // The first record's carriage control is text on a continued line.  The
  // advance is copied as eight bytes when the block covers the excess.
  std::uint64_t advance = static_cast<unsigned char>(block.first_control);
  std::size_t advance_size = 1;
  if (!unit.line_continued) {
    const std::string_view text =
        advance_for(block.first_control, unit.line_open);
    std::memcpy(&advance, text.data(), sizeof advance);
    advance_size = text.size();
  }
  const std::size_t size = block.bytes.size();
  const std::size_t total = advance_size + size;
  if (total > 0) {
    char* const to = unit.reserve(total);
    if (to == nullptr) return false;
    if (total >= sizeof advance) {
      std::memcpy(to, &advance, sizeof advance);
    } else {
      std::memcpy(to, &advance, advance_size);
    }
    if (size == 0) {
      // A block of one empty record: its advance alone.
    } else if (kept == nullptr) {
      std::memcpy(to + advance_size, block.bytes.data(), size);
    } else {
      // The fields that changed are written into the kept block, which then
      // goes out whole.
      const std::size_t hole_count = block.holes.size();
      for (std::size_t h = 0; h < hole_count; ++h) {
        const BlockHole& hole = block.holes[h];
        const FieldValue& value = values[h];
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value.number, sizeof bits);
        if (shown[h] == bits) continue;  // its text stands in the block
        char* const field = kept + hole.offset;
        if (hole.text) {
          fill_text_field(field, hole.width, value.text);
        } else {
          hole.number.write(value.number, field);
          shown[h] = bits;
        }
      }
      std::memcpy(to + advance_size, kept, size);
    }
    unit.commit(total);
  }
  unit.line_open = true;
  unit.line_continued = block.prompt;
  return true;
}

void interpret_layout(OutputUnit& unit, Layout layout,
                      std::span<const FieldValue> values) {
  if (!values_match(layout, values)) {
    throw std::invalid_argument("the values do not match the layout's fields");
  }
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

bool values_match(Layout layout, std::span<const FieldValue> values) {
  std::size_t next = 0;
  for (const Element& element : layout) {
    const bool number = element.kind == ElementKind::kFixed;
    if (!number && element.kind != ElementKind::kText) continue;
    if (next == values.size() || values[next].is_text == number) return false;
    ++next;
  }
  return next == values.size();
}

void write_strings(OutputUnit& unit,
                   std::initializer_list<std::string_view> strings) {
  if (strings.size() == 0) {  // the empty record, a layout's to write
    write_layout<kEmptyRecord>(unit);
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

}  // namespace runtime
