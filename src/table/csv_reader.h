// CSV records (RFC 4180: quoted fields, doubled quotes, CR LF or LF, but no
// line end inside a field: a deck's fields hold none) read by libcsv from a
// stream of bytes in pieces, each record with the line it starts on, in
// bounded memory.
#ifndef DECKPROP_TABLE_CSV_READER_H_
#define DECKPROP_TABLE_CSV_READER_H_

#include <csv.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace table {

// One record.
struct CsvRecord {
  // The line it starts on, from 1, lines ended by LF (libcsv also ends a
  // record at a lone CR, which ends no line).
  std::size_t line = 0;
  std::vector<std::string> fields;  // the first kKeptFields fields
  std::size_t field_count = 0;      // all its fields
  std::string problem;  // not empty: the record could not be read, and why
};

class CsvReader {
 public:
  static constexpr std::size_t kRecordLimit = std::size_t{1} << 20;  // bytes
  // Fields kept a record: room for the table's own output, the span
  // check's columns included (92).
  static constexpr std::size_t kKeptFields = 128;

  // on_record is called with each record as it ends, in input order; the
  // first byte is on line first_line.
  explicit CsvReader(std::function<void(CsvRecord&)> on_record,
                     std::size_t first_line = 1);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Reads the next bytes of the input.  A record longer than kRecordLimit
  // bytes, or whose quotes are wrong (a quote inside an unquoted field, text
  // after a closing quote, a quote still open at the line's end), becomes a
  // record with a problem, and reading goes on at the next line.
  void feed(std::string_view bytes);
  // The input has ended: the last record, also without a line end, and an
  // open quote as a problem.
  void finish();

 private:
  static void on_field(void* bytes, std::size_t size, void* reader);
  static void on_record_end(int terminator, void* reader);
  void feed_line(std::string_view line, bool ends_line);
  // A whole line, at the start of a record, read without libcsv when its
  // fields are simply the bytes between its commas (no quote, no CR, no
  // field that begins or ends with a space or a tab, which libcsv would
  // take off): a table's rows are such lines, and libcsv's call a byte
  // costs a tenth of a row's work.  False: nothing read, libcsv reads it.
  bool read_plain_line(std::string_view line);
  static constexpr std::size_t kPlainLineLimit = 4096;  // bytes
  // The next record begins.
  void start_record();
  // The current record with a problem; the parser starts afresh at the next
  // line.
  void fail(std::string problem);
  void restart_parser();

  std::function<void(CsvRecord&)> on_record_;
  csv_parser parser_{};
  CsvRecord record_;
  bool in_record_ = false;
  bool skipping_ = false;  // to the next line end, after a problem
  std::size_t record_bytes_ = 0;
  std::size_t line_ = 1;  // of the next byte
};

}  // namespace table

#endif  // DECKPROP_TABLE_CSV_READER_H_
