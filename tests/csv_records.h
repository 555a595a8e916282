// A CSV text read back as a spreadsheet program or a script reads it.
#ifndef DECKPROP_TESTS_CSV_RECORDS_H_
#define DECKPROP_TESTS_CSV_RECORDS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A CSV text's records, each a list of its fields unquoted (RFC 4180), after
// a byte-order mark; a record ends at CR LF or LF outside quotes.
inline std::vector<std::vector<std::string>> csv_records(std::string_view csv) {
  if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record(1);
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        record.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        record.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.emplace_back();
    } else if (c == '\n' ||
               (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n')) {
      if (c == '\r') ++i;
      records.push_back(std::move(record));
      record.assign(1, "");
    } else {
      record.back() += c;
    }
  }
  if (record.size() > 1 || !record.front().empty()) {
    records.push_back(std::move(record));
  }
  return records;
}

#endif  // DECKPROP_TESTS_CSV_RECORDS_H_
