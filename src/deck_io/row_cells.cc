/*
 * Turns an output row into typed cells and carries such rows through a flat byte string. row_cells
 * picks a cell for each column from the row's texts, request, result and error; append_cells calls
 * it and writes the cells behind a length prefix. read_cells undoes one such row and advances the
 * caller's view, so repeated calls walk the rows in the order they were appended.
 */
#include "deck_io/row_cells.h"

#include <cstdint>
#include <cstring>

#include "core/figure_table.h"

namespace deck_io {
namespace {

using Kind = CsvColumns::Column::Kind;

// The figure's value for the row, as the CSV row shows it.
template <class Figure, class Figures>
Cell figure_cell(const Figure* f, const OutputRow& row, const Figures& figures,
                 bool evaluated) {
  // A null figure still yields a cell, an empty one, which keeps the cells aligned with the
  // columns.
  if (f == nullptr) return {};
  const core::DeckProfile& p = row.request->profile;
  // Dimensions need only a read request, so they show even after a fault. For other groups
  // `evaluated` is tested first, so applies and available are not asked about a missing or faulted
  // result.
  if (f->group == core::FigureGroup::kDimensions ||
      (evaluated && f->applies(p) && f->available(figures))) {
    return {Cell::Kind::kNumber, f->get(p, figures), 0, {}};
  }
  return {};
}

Cell text_cell(std::string_view text) {
  return {Cell::Kind::kText, 0, 0, text};
}

// The encoding: a row is its byte length (4 bytes), then each cell's kind
// (1 byte) and value: a float's 4 bytes, a line's 8, a text's length (4)
// and bytes; every number in the machine's order, for the same process.
template <class T>
void put(std::string& out, T value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

template <class T>
T get(const char*& p) {
  T value;
  // Copied rather than cast, because a value that follows a text can sit at an unaligned address.
  std::memcpy(&value, p, sizeof value);
  p += sizeof value;
  return value;
}

}  // namespace

void row_cells(const CsvColumns& columns, const OutputRow& row,
               std::vector<Cell>& cells) {
  cells.clear();
  static const DeckResult kNone{};
  const DeckResult& result = row.result != nullptr ? *row.result : kNone;
  const bool read = row.request != nullptr;
  const bool steel = read && row.request->family == Family::kSteel;
  const bool evaluated = read && row.result != nullptr && row.result->ok();
  for (const CsvColumns::Column& c : columns.columns()) {
    Cell cell;
    switch (c.kind) {
      case Kind::kLine:
        cell = {Cell::Kind::kInteger, 0, row.line, {}};
        break;
      case Kind::kFamily:
        cell = text_cell(row.family);
        break;
      case Kind::kName:
        cell = text_cell(row.name);
        break;
      case Kind::kKind:
        cell = text_cell(row.kind);
        break;
      case Kind::kGrade:
        // An empty grade gives an empty cell, whereas an empty family, name or kind gives a text
        // cell of length zero.
        if (!row.grade.empty()) cell = text_cell(row.grade);
        break;
      case Kind::kFigure:
        if (!read) break;
        cell = steel ? figure_cell(c.steel, row, result.steel, evaluated)
                     : figure_cell(c.coated, row, result.coated, evaluated);
        break;
      case Kind::kCode:
        if (row.error != nullptr) cell = text_cell(row.error->code);
        break;
      case Kind::kError:
        if (row.error != nullptr) cell = text_cell(row.error->message);
        break;
    }
    cells.push_back(cell);
  }
}

void append_cells(std::string& out, const CsvColumns& columns,
                  const OutputRow& row) {
  // Kept per thread so that its capacity is reused from row to row without locking.
  thread_local std::vector<Cell> cells;
  row_cells(columns, row, cells);
  // The length is unknown until the cells are written, so a zero holds its place. An offset is
  // kept, not a pointer, because appending may reallocate the string.
  const std::size_t at = out.size();
  put<std::uint32_t>(out, 0);
  for (const Cell& c : cells) {
    out += static_cast<char>(c.kind);
    switch (c.kind) {
      case Cell::Kind::kEmpty:
        break;
      case Cell::Kind::kNumber:
        put(out, c.number);
        break;
      case Cell::Kind::kInteger:
        put<std::uint64_t>(out, c.integer);
        break;
      case Cell::Kind::kText:
        put(out, static_cast<std::uint32_t>(c.text.size()));
        out += c.text;
        break;
    }
  }
  // The length includes its own 4 bytes: an empty cell and a number cell give 4 + 1 + 5 = 10.
  const auto length = static_cast<std::uint32_t>(out.size() - at);
  std::memcpy(out.data() + at, &length, sizeof length);
}

bool read_cells(std::string_view& bytes, std::vector<Cell>& cells) {
  if (bytes.size() < sizeof(std::uint32_t)) return false;
  const char* p = bytes.data();
  const auto length = get<std::uint32_t>(p);
  if (bytes.size() < length) return false;
  const char* const end = bytes.data() + length;
  cells.clear();
  // No cell count is stored; the row ends where its length says.
  while (p < end) {
    Cell c;
    c.kind = static_cast<Cell::Kind>(*p++);
    switch (c.kind) {
      case Cell::Kind::kEmpty:
        break;
      case Cell::Kind::kNumber:
        c.number = get<float>(p);
        break;
      case Cell::Kind::kInteger:
        c.integer = get<std::uint64_t>(p);
        break;
      case Cell::Kind::kText: {
        const auto n = get<std::uint32_t>(p);
        c.text = std::string_view(p, n);
        p += n;
        break;
      }
    }
    cells.push_back(c);
  }
  bytes.remove_prefix(length);
  return true;
}

}  // namespace deck_io
