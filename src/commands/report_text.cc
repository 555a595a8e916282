/*
 * Runs the legacy report writer for a deck into memory and turns its console bytes into lines
 * ended by LF. report_lines picks the steel or the coated writer by the request's family and
 * passes the collected bytes to records_as_lines. The conversion relies on an advance standing
 * before its record, not after it.
 */
#include "commands/report_text.h"

#include "legacy/coated_deck/coated_report.h"
#include "legacy/runtime/byte_sink.h"
#include "legacy/runtime/output_unit.h"
#include "legacy/steel_deck/steel_report.h"

namespace commands {

using deck_io::DeckRequest;
using deck_io::DeckResult;
using deck_io::Family;

namespace {
constexpr std::string_view kAdvance = "\r\n";
constexpr std::string_view kPageEject = "\f\b \r";  // after an advance
}  // namespace

std::string records_as_lines(std::string_view bytes) {
  std::string lines;
  bool first_record = true;
  // Text before the first advance continues the console's open line.
  std::size_t at = bytes.find(kAdvance);
  if (at == std::string_view::npos) return lines;
  at += kAdvance.size();
  for (;;) {
    // When no further advance is found, the rest is the last record. "\r\nA\r\n" gives "A\n\n":
    // the second advance opens an empty record, which still gets its line.
    std::size_t end = bytes.find(kAdvance, at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view record = bytes.substr(at, end - at);
    if (record.starts_with(kPageEject)) {
      record.remove_prefix(kPageEject.size());
      if (!first_record) lines += "\f\n";
    }
    lines.append(record);
    lines += '\n';
    first_record = false;
    if (end == bytes.size()) break;
    at = end + kAdvance.size();
  }
  return lines;
}

std::string report_lines(const DeckRequest& request, const DeckResult& result) {
  runtime::StringSink sink;
  {
    runtime::OutputUnit unit(sink, "CON");
    // As after the dialogue's screen clear, a record on the current line.
    unit.line_open = true;
    if (request.family == Family::kSteel) {
      steel_deck::write_steel_report(unit, request.profile, result.steel);
    } else {
      coated_deck::write_coated_report(unit, request.profile, result.coated);
    }
  }
  return records_as_lines(sink.bytes());
}

}  // namespace commands
