#include "table/record_chunker.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "table/csv_reader.h"

namespace table {

RecordChunker::RecordChunker(std::function<void(Chunk&)> on_chunk,
                             std::size_t rows_a_line)
    : on_chunk_(std::move(on_chunk)),
      chunk_lines_(std::max<std::size_t>(1, kChunkLines / rows_a_line)),
      lines_wanted_(std::max<std::size_t>(1, chunk_lines_ / 8)) {}

void RecordChunker::feed(std::string_view bytes) {
  std::size_t from = 0;  // of the bytes not yet in chunk_
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Whole lines without a quote, begun outside quotes, end their record
    // at their LF whatever they hold: found by memchr, not byte by byte.
    // (The bytes of the last, unended line still go byte by byte.)
    while (!skipping_line_ && state_ != kQuoted && state_ != kQuoteInQuoted &&
           i < bytes.size()) {
      const char* const start = bytes.data() + i;
      const std::size_t left = bytes.size() - i;
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', left));
      if (lf == nullptr) break;
      const auto length = static_cast<std::size_t>(lf - start);
      if (line_bytes_ + length > CsvReader::kRecordLimit + 1 ||
          std::memchr(start, '"', length) != nullptr) {
        break;
      }
      i += length;
      line_bytes_ += length;
      state_ = kFieldStart;  // no quote on the line: outside quotes at its end
      end_line(bytes, i, from);
      ++i;
    }
    if (i == bytes.size()) break;
    // Inside a field only a quote, a comma, a CR or an LF changes the
    // state: the bytes before the next one only count, as long as the
    // line stays within the reader's limit.
    if (!skipping_line_ && (state_ == kUnquoted || state_ == kQuoted)) {
      const std::size_t room = CsvReader::kRecordLimit + 1 - line_bytes_;
      const std::size_t end = std::min(bytes.size(), i + room);
      std::size_t j = i;
      while (j < end && !is_special(bytes[j])) ++j;
      line_bytes_ += j - i;
      i = j;
      if (i == bytes.size()) break;
    }
    const char c = bytes[i];
    if (skipping_line_) {
      if (c == '\n') {
        skipping_line_ = false;
        ++line_;
        chunk_.first_line = line_;
        from = i + 1;
      }
      continue;
    }
    if (c == '\n') {
      end_line(bytes, i, from);
      continue;
    }
    step(c);
    if (++line_bytes_ > CsvReader::kRecordLimit + 1) {
      chunk_.bytes.append(bytes.substr(from, i + 1 - from));
      from = i + 1;
      emit();
      skipping_line_ = true;
      state_ = kFieldStart;
    }
  }
  if (!skipping_line_) chunk_.bytes.append(bytes.substr(from));
}

void RecordChunker::finish() {
  if (!chunk_.bytes.empty()) emit();
}

void RecordChunker::end_line(std::string_view bytes, std::size_t i,
                             std::size_t& from) {
  ++line_;
  ++lines_;
  line_bytes_ = 0;
  // Also inside quotes: the reader takes a quote still open at a line end
  // as the error of that line's record.
  state_ = kFieldStart;
  const std::size_t size = chunk_.bytes.size() + (i + 1 - from);
  if (first_ ? holds_text(bytes, from, i)
             : size >= kChunkBytes || lines_ >= lines_wanted_) {
    chunk_.bytes.append(bytes.substr(from, i + 1 - from));
    from = i + 1;
    emit();
  }
}

bool RecordChunker::is_special(char c) {
  return c == '"' || c == ',' || c == '\r' || c == '\n';
}

void RecordChunker::step(char c) {
  const bool blank = c == ' ' || c == '\t';
  switch (state_) {
    case kFieldStart:
      if (c == '"') {
        state_ = kQuoted;
      } else if (c != ',' && c != '\r' && !blank) {
        state_ = kUnquoted;
      }
      break;
    case kUnquoted:
      if (c == ',' || c == '\r') {
        state_ = kFieldStart;
      } else if (c == '"') {
        state_ = kError;
      }
      break;
    case kQuoted:
      if (c == '"') state_ = kQuoteInQuoted;
      break;
    case kQuoteInQuoted:
      if (c == '"') {
        state_ = kQuoted;
      } else if (c == ',' || c == '\r') {
        state_ = kFieldStart;
      } else if (!blank) {
        state_ = kError;
      }
      break;
    case kError:
      break;
  }
}

bool RecordChunker::holds_text(std::string_view bytes, std::size_t from,
                               std::size_t end) const {
  const auto text = [](char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
  };
  return std::any_of(chunk_.bytes.begin(), chunk_.bytes.end(), text) ||
         std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                     bytes.begin() + static_cast<std::ptrdiff_t>(end), text);
}

void RecordChunker::emit() {
  on_chunk_(chunk_);
  chunk_.bytes.clear();
  chunk_.first_line = line_;
  lines_ = 0;
  line_bytes_ = 0;
  if (!first_) lines_wanted_ = std::min(chunk_lines_, 2 * lines_wanted_);
  first_ = false;
}

}  // namespace table
