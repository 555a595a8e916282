#include "dialogue/record_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include "dialogue/fixed_field.h"

namespace dialogue {
namespace {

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
      std::memset(record_ + size_, ' ', blanks);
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

// Aw: right-aligned when shorter than w, cut to its first w bytes when
// longer.
void place_text_field(RecordBuilder& record, std::string_view value, int w) {
  const std::size_t width = static_cast<std::size_t>(w);
  if (value.size() <= width) {
    record.request_blanks(static_cast<int>(width - value.size()));
    record.place(value);
  } else {
    record.place(value.substr(0, width));
  }
}

}  // namespace

std::string_view advance_for(char carriage_control, bool line_open) {
  switch (carriage_control) {
    case '1':
      return "\r\n\f\b \r";
    case '0':
      return line_open ? "\r\n\r\n" : "\r\n";
    case '+':
      return "\r";
    default:
      return line_open ? kLineEnd : std::string_view();
  }
}

void write_layout(OutputUnit& unit, Layout layout,
                  std::initializer_list<FieldValue> values) {
  write_layout(unit, layout, std::span<const FieldValue>(values));
}

void write_layout(OutputUnit& unit, Layout layout,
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
      case ElementKind::kText:
        assert(next_value < values.size() && values[next_value].is_text);
        place_text_field(record, values[next_value++].text, element.width);
        break;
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

void write_strings(OutputUnit& unit,
                   std::initializer_list<std::string_view> strings) {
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
  if (unit.line_open) unit.emit(kLineEnd);
  char line[kRecordBufferSize + kLineEnd.size()];
  const std::size_t n = std::min(text.size(), kRecordBufferSize);
  std::copy_n(text.begin(), n, line);
  std::copy(kLineEnd.begin(), kLineEnd.end(), line + n);
  unit.emit(std::string_view(line, n + kLineEnd.size()));
}

}  // namespace dialogue
