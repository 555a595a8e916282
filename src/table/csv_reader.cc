#include "table/csv_reader.h"

#include <algorithm>
#include <cstring>

namespace table {
namespace {

constexpr unsigned char kOptions = CSV_STRICT | CSV_STRICT_FINI;
constexpr const char* kOpenQuote =
    "malformed CSV: a quoted field is not closed on its line";
// What strict parsing refuses, in the table's words rather than libcsv's
// ("error parsing data while strict checking enabled").
constexpr const char* kStrayQuote =
    "malformed CSV: a quote inside a field that is not quoted, or text after "
    "a field's closing quote";

// A byte libcsv takes off an unquoted field's edges.
bool spaced(char c) { return c == ' ' || c == '\t'; }

bool blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) {
    return spaced(c) || c == '\r' || c == '\n';
  });
}

}  // namespace

CsvReader::CsvReader(std::function<void(CsvRecord&)> on_record,
                     std::size_t first_line)
    : on_record_(std::move(on_record)), line_(first_line) {
  csv_init(&parser_, kOptions);
}

CsvReader::~CsvReader() { csv_free(&parser_); }

void CsvReader::restart_parser() {
  csv_free(&parser_);
  csv_init(&parser_, kOptions);
}

void CsvReader::on_field(void* bytes, std::size_t size, void* reader) {
  auto* self = static_cast<CsvReader*>(reader);
  CsvRecord& r = self->record_;
  // A record after a lone CR starts on the line of the one before.
  if (r.line == 0) r.line = self->line_;
  if (r.fields.size() < kKeptFields) {
    r.fields.emplace_back(static_cast<const char*>(bytes), size);
  }
  ++r.field_count;
}

void CsvReader::on_record_end(int /*terminator*/, void* reader) {
  auto* self = static_cast<CsvReader*>(reader);
  self->on_record_(self->record_);
  self->start_record();
}

void CsvReader::start_record() {
  // The fields' room is kept for the next record.
  record_.line = 0;
  record_.fields.clear();
  record_.field_count = 0;
  record_.problem.clear();
  in_record_ = false;
  record_bytes_ = 0;
}

void CsvReader::fail(std::string problem) {
  if (record_.line == 0) record_.line = line_;
  record_.problem = std::move(problem);
  record_.fields.clear();
  on_record_(record_);
  start_record();
  restart_parser();
}

bool CsvReader::read_plain_line(std::string_view line) {
  std::string_view text = line.substr(0, line.size() - 1);  // without LF
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.empty() || spaced(text.front()) || spaced(text.back())) {
    return false;
  }
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  if (std::memchr(bytes, '"', size) != nullptr ||
      std::memchr(bytes, '\r', size) != nullptr) {
    return false;
  }
  // The commas' places, and the bytes beside them.
  std::size_t commas[kKeptFields];
  std::size_t comma_count = 0;
  for (const char* p = bytes;
       (p = static_cast<const char*>(std::memchr(
            p, ',', size - static_cast<std::size_t>(p - bytes)))) != nullptr;
       ++p) {
    const auto i = static_cast<std::size_t>(p - bytes);
    if ((i > 0 && spaced(bytes[i - 1])) ||
        (i + 1 < size && spaced(bytes[i + 1])) || comma_count == kKeptFields) {
      return false;
    }
    commas[comma_count++] = i;
  }
  record_.line = line_;
  std::size_t from = 0;
  for (std::size_t k = 0; k <= comma_count; ++k) {
    const std::size_t end = k < comma_count ? commas[k] : size;
    record_.fields.emplace_back(text.substr(from, end - from));
    from = end + 1;
  }
  record_.field_count = comma_count + 1;
  on_record_(record_);
  start_record();
  return true;
}

void CsvReader::feed_line(std::string_view line, bool ends_line) {
  if (skipping_) {
    if (ends_line) skipping_ = false;
    return;
  }
  if (ends_line && !in_record_ && line.size() <= kPlainLineLimit &&
      read_plain_line(line)) {
    return;
  }
  if (!in_record_ && !blank_line(line)) {
    in_record_ = true;
    record_.line = line_;
  }
  // Blank lines between records count toward none.
  if (in_record_) record_bytes_ += line.size();
  if (record_bytes_ > CsvReader::kRecordLimit) {
    fail("record longer than " + std::to_string(kRecordLimit >> 20) + " MiB");
    skipping_ = !ends_line;
    return;
  }
  const std::size_t parsed = csv_parse(&parser_, line.data(), line.size(),
                                       on_field, on_record_end, this);
  if (parsed != line.size()) {
    const int error = csv_error(&parser_);
    fail(error == CSV_EPARSE
             ? std::string(kStrayQuote)
             : std::string("malformed CSV: ") + csv_strerror(error));
    skipping_ = !ends_line;
    return;
  }
  // A field's quote still open at the line's end: a deck's field holds no
  // line end, so the quote is a stray one, and the lines after it are rows
  // of their own.  (libcsv's `quoted` is set from a field's opening quote
  // to its end, which the line end would have been.)
  if (ends_line && parser_.quoted != 0) fail(kOpenQuote);
}

void CsvReader::feed(std::string_view bytes) {
  while (!bytes.empty()) {
    // Up to a line end, or just past a CR that no LF follows: the reader
    // ends a record there, and the next one starts on the same line, as it
    // does in pieces of any size.
    const auto* lf =
        static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
    std::size_t n = lf != nullptr
                        ? static_cast<std::size_t>(lf - bytes.data()) + 1
                        : bytes.size();
    for (std::size_t from = 0;;) {
      const auto* cr = static_cast<const char*>(
          std::memchr(bytes.data() + from, '\r', n - from));
      if (cr == nullptr) break;
      const auto at = static_cast<std::size_t>(cr - bytes.data());
      if (at + 1 < bytes.size() && bytes[at + 1] != '\n') {
        n = at + 1;  // a lone CR, not the last byte of the piece
        break;
      }
      from = at + 1;
      if (from >= n) break;
    }
    const bool line_ended = bytes[n - 1] == '\n';
    feed_line(bytes.substr(0, n), line_ended);
    if (line_ended) ++line_;
    bytes.remove_prefix(n);
  }
}

void CsvReader::finish() {
  if (skipping_) {
    skipping_ = false;
    restart_parser();
    return;
  }
  if (csv_fini(&parser_, on_field, on_record_end, this) != 0) {
    fail(kOpenQuote);
  }
  restart_parser();
}

}  // namespace table
