#include "render/xlsx/figure_book.h"

#include <csv.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/figure_table.h"
#include "deck_io/deck_inputs.h"
#include "text/figure_label.h"
#include "text/labels.h"
#include "text/labels_report.h"
#include "text/shortest_float.h"

namespace xlsx {
namespace {

using Kind = deck_io::CsvColumns::Column::Kind;
using core::FigureGroup;
using core::SectionColumn;

// What a figure column shows, from either family's table (the coated
// deck's when it has the figure: its table holds the steel deck's too).
// (Read through the optional: cppcheck does not see it.)
struct FigureInfo {
  // cppcheck-suppress unusedStructMember
  std::string_view name;
  // cppcheck-suppress unusedStructMember
  std::string_view label;
  // cppcheck-suppress unusedStructMember
  std::string_view unit;
  // cppcheck-suppress unusedStructMember
  FigureGroup group;
  // cppcheck-suppress unusedStructMember
  SectionColumn column;
  // cppcheck-suppress unusedStructMember
  int decimals;
};

std::optional<FigureInfo> figure_info(const deck_io::CsvColumns::Column& c) {
  if (c.kind != Kind::kFigure) return std::nullopt;
  const auto from = [](const auto& f) {
    return FigureInfo{f.name,  f.label,  f.unit,
                      f.group, f.column, f.field.decimals};
  };
  if (c.coated != nullptr) return from(*c.coated);
  if (c.steel != nullptr) return from(*c.steel);
  return std::nullopt;
}

constexpr std::string_view kFullWidthColon = "：";

std::string_view without_colon(std::string_view heading) {
  if (heading.ends_with(kFullWidthColon)) {
    heading.remove_suffix(kFullWidthColon.size());
  }
  return heading;
}

// The words of the report's heading over a group's figures.
std::string_view group_words(FigureGroup g) {
  switch (g) {
    case FigureGroup::kPerPitch:
      return DECKPROP_PER_PITCH;
    case FigureGroup::kPerSheet:
      return without_colon(DECKPROP_HEADING_PER_SHEET);
    case FigureGroup::kPerMetre:
      return without_colon(DECKPROP_HEADING_PER_METRE);
    case FigureGroup::kGrooves:
      return DECKPROP_HEADING_GROOVES;
    default:
      return DECKPROP_HEADING_TECHNICAL_DATA;
  }
}

// A cell's width in characters as a spreadsheet measures it: a character
// beyond U+07FF (kana, kanji, full-width forms) takes two.
double text_width(std::string_view text) {
  double w = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    w += n >= 3 ? 2 : 1;
    i += n;
  }
  return w;
}

// The records of a CSV text as deckprop writes it, read by libcsv (as the
// table's reader does).  The apostrophe that guards a formula-looking text
// in CSV stays: deckprop's check tables hold none.
std::vector<std::vector<std::string>> csv_records(std::string_view csv) {
  if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);  // its mark
  // (cppcheck does not see the members used through the parser's pointer.)
  struct Records {
    std::vector<std::vector<std::string>> done;
    // cppcheck-suppress unusedStructMember
    std::vector<std::string> record;
  } records;
  const auto on_field = [](void* text, std::size_t size, void* to) {
    static_cast<Records*>(to)->record.emplace_back(static_cast<char*>(text),
                                                   size);
  };
  const auto on_record_end = [](int /*terminator*/, void* to) {
    auto* const r = static_cast<Records*>(to);
    r->done.push_back(std::move(r->record));
    r->record.clear();
  };
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) return {};
  (void)csv_parse(&parser, csv.data(), csv.size(), on_field, on_record_end,
                  &records);
  (void)csv_fini(&parser, on_field, on_record_end, &records);
  csv_free(&parser);
  return std::move(records.done);
}

}  // namespace

std::string column_label(const deck_io::CsvColumns::Column& c) {
  switch (c.kind) {
    case Kind::kLine:
      return "行";
    case Kind::kFamily:
      return "種別";
    case Kind::kName:
      return DECKPROP_LABEL_NAME;
    case Kind::kKind:
      return DECKPROP_LABEL_KIND;
    case Kind::kGrade:
      return DECKPROP_LABEL_GRADE;
    case Kind::kCode:
      return "エラーコード";
    case Kind::kError:
      return "エラー";
    case Kind::kFigure:
      break;
  }
  const std::optional<FigureInfo> f = figure_info(c);
  if (!f) return std::string(c.key);
  const std::string_view symbol = f->label;
  if (f->group == FigureGroup::kDimensions) {
    const auto& inputs = deck_io::deck_inputs();
    const auto* in =
        std::find_if(inputs.begin(), inputs.end(),
                     [&](const auto& s) { return s.key == f->name; });
    if (in != inputs.end() && !in->label.empty()) {
      return std::string(in->label) + " " + std::string(symbol);
    }
    return std::string(symbol);
  }
  if (const auto worded = text::worded_label(f->name)) {
    // "断面積（幅Ｗ当り）：" names the figure AW; "相当厚さ Teq" has its
    // symbol.
    if (!worded->ends_with(kFullWidthColon)) return std::string(*worded);
    return std::string(without_colon(*worded)) + " " + std::string(symbol);
  }
  std::string label(group_words(f->group));
  if (f->column == SectionColumn::kFull) label += DECKPROP_FULL_SECTION;
  if (f->column == SectionColumn::kEffective) label += DECKPROP_SECTION_50T;
  return label + " " + std::string(symbol);
}

std::string_view column_unit(const deck_io::CsvColumns::Column& c) {
  const std::optional<FigureInfo> f = figure_info(c);
  return f ? f->unit : std::string_view{};
}

std::string column_format(const deck_io::CsvColumns::Column& c) {
  const std::optional<FigureInfo> f = figure_info(c);
  if (!f) return "";
  std::string format = "0";
  if (f->decimals > 0) {
    format += '.';
    format.append(static_cast<std::size_t>(f->decimals), '0');
  }
  return format;
}

namespace {

class XlsxFigureBook final : public deck_io::FigureBook {
 public:
  XlsxFigureBook(const std::string& path, const deck_io::CsvColumns& columns,
                 const std::string& temp_folder)
      : columns_(columns), temp_folder_(temp_folder) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The sheets' rows wait in files there until the workbook is written
    // (the library's temporary files, removed as they are closed).
    if (!temp_folder_.empty()) options.tmpdir = temp_folder_.data();
    options.use_zip64 = LXW_TRUE;  // a long table's sheet passes 4 GiB
    book_ = workbook_new_opt(path.c_str(), &options);
    if (book_ == nullptr) return;
    figures_ =
        workbook_add_worksheet(book_, std::string(kFiguresSheet).c_str());
    inputs_ = workbook_add_worksheet(book_, std::string(kInputsSheet).c_str());
    heading_ = workbook_add_format(book_);
    format_set_bold(heading_);
    format_set_text_wrap(heading_);
    format_set_align(heading_, LXW_ALIGN_VERTICAL_TOP);
    unit_ = workbook_add_format(book_);
    format_set_align(unit_, LXW_ALIGN_CENTER);
    error_ = workbook_add_format(book_);
    format_set_font_color(error_, LXW_COLOR_RED);
    write_figures_head();
    write_inputs_head();
  }
  ~XlsxFigureBook() override {
    if (book_ != nullptr) (void)workbook_close(book_);
  }
  XlsxFigureBook(const XlsxFigureBook&) = delete;
  XlsxFigureBook& operator=(const XlsxFigureBook&) = delete;

  bool ok() const { return book_ != nullptr && figures_ != nullptr; }

  bool add_row(std::span<const deck_io::Cell> cells) override {
    if (next_row_ >= kSheetRows) return false;
    const auto row = static_cast<lxw_row_t>(next_row_++);
    const std::size_t n = std::min(cells.size(), formats_.size());
    for (std::size_t i = 0; i < n; ++i) {
      const deck_io::Cell& cell = cells[i];
      const auto col = static_cast<lxw_col_t>(i);
      const Kind kind = columns_.columns()[i].kind;
      lxw_format* const text_format =
          kind == Kind::kCode || kind == Kind::kError ? error_ : nullptr;
      switch (cell.kind) {
        case deck_io::Cell::Kind::kEmpty:
          break;
        case deck_io::Cell::Kind::kNumber:
          worksheet_write_number(figures_, row, col, cell_value(cell.number),
                                 formats_[i]);
          break;
        case deck_io::Cell::Kind::kInteger:
          worksheet_write_number(figures_, row, col,
                                 static_cast<double>(cell.integer), nullptr);
          break;
        case deck_io::Cell::Kind::kText:
          // Always a string cell: a name such as "=1+1" is shown, never
          // computed.
          text_.assign(cell.text);
          worksheet_write_string(figures_, row, col, text_.c_str(),
                                 text_format);
          break;
      }
    }
    return true;
  }

  // The number a cell holds for a stored float: the double of its shortest
  // text, which reads back to the same float and is the number the JSON
  // and CSV show (the library writes 16 digits, which would hold neither
  // the float's exact value nor that text: 30.82405281066895).
  static double cell_value(float v) {
    char text[text::kShortestFloatRoom + 1];  // it writes whole words
    char* const end = text::write_shortest(text, v);
    *end = '\0';
    return std::strtod(text, nullptr);
  }

  void add_csv_sheet(const std::string& name, std::string_view csv) override {
    lxw_worksheet* const sheet = workbook_add_worksheet(book_, name.c_str());
    if (sheet == nullptr) return;
    lxw_row_t row = 0;
    for (const std::vector<std::string>& fields : csv_records(csv)) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto col = static_cast<lxw_col_t>(i);
        const std::string& f = fields[i];
        char* end = nullptr;
        const double v = std::strtod(f.c_str(), &end);
        if (row > 0 && !f.empty() && end == f.c_str() + f.size() &&
            std::isfinite(v)) {
          worksheet_write_number(sheet, row, col, v, nullptr);
        } else if (!f.empty()) {
          worksheet_write_string(sheet, row, col, f.c_str(),
                                 row == 0 ? heading_ : nullptr);
        }
      }
      ++row;
    }
    worksheet_freeze_panes(sheet, 1, 0);
  }

  void add_input(const deck_io::InputLine& line) override {
    const auto row = static_cast<lxw_row_t>(next_input_++);
    worksheet_write_string(inputs_, row, 0, line.label.c_str(), nullptr);
    worksheet_write_string(inputs_, row, 1, line.name.c_str(), nullptr);
    if (line.number) {
      worksheet_write_number(inputs_, row, 2, cell_value(*line.number),
                             nullptr);
    } else {
      worksheet_write_string(inputs_, row, 2, line.text.c_str(), nullptr);
    }
    worksheet_write_string(inputs_, row, 3, line.unit.c_str(), nullptr);
    if (line.number) {
      worksheet_write_string(inputs_, row, 4, line.text.c_str(), nullptr);
    }
  }

  std::string close() override {
    lxw_workbook* const book = book_;
    book_ = nullptr;
    // In constant-memory mode the rows go to a temporary file the library
    // never checks: a write it lost (a full disk, a file size limit) would
    // leave a sheet cut short in a workbook that closes without an error.
    std::string lost;
    if (FILE* const rows = figures_->optimize_tmpfile; rows != nullptr) {
      errno = 0;
      if (std::fflush(rows) != 0 || std::ferror(rows) != 0) {
        lost = std::string("the figures sheet was not written whole") +
               (errno != 0 ? ": " + std::string(std::strerror(errno)) : "");
      }
    }
    const lxw_error e = workbook_close(book);
    if (!lost.empty()) return lost;
    return e == LXW_NO_ERROR ? "" : lxw_strerror(e);
  }

 private:
  void write_figures_head() {
    const std::vector<deck_io::CsvColumns::Column>& columns =
        columns_.columns();
    std::size_t first_figure = columns.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const deck_io::CsvColumns::Column& c = columns[i];
      const std::string format = column_format(c);
      lxw_format* f = nullptr;
      if (!format.empty()) {
        first_figure = std::min(first_figure, i);
        f = workbook_add_format(book_);
        format_set_num_format(f, format.c_str());
      }
      formats_.push_back(f);
      const std::string label = column_label(c);
      // Wide enough for the report's field, the unit, and the label over
      // at most three lines.
      double width = c.kind == Kind::kError  ? 60
                     : c.kind == Kind::kName ? 22
                                             : 10;
      width = std::max(width, text_width(label) / 3 + 2);
      const auto col = static_cast<lxw_col_t>(i);
      worksheet_set_column(figures_, col, col, width, nullptr);
      worksheet_write_string(figures_, 0, col, label.c_str(), heading_);
    }
    worksheet_set_row(figures_, 0, 45, nullptr);
    // Rows leave memory once a later row is written: the labels first,
    // then the units.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string unit(column_unit(columns[i]));
      worksheet_write_string(figures_, 1, static_cast<lxw_col_t>(i),
                             unit.c_str(), unit_);
    }
    // The labels and units stay in sight, and so do the line, family and
    // name of a row.
    worksheet_freeze_panes(
        figures_, 2,
        static_cast<lxw_col_t>(std::min<std::size_t>(first_figure, 3)));
    next_row_ = 2;
  }

  void write_inputs_head() {
    constexpr std::array<const char*, 5> kHeads = {"項目", "記号・列", "値",
                                                   "単位", "入力の文字"};
    constexpr std::array<double, 5> kWidths = {24, 16, 14, 8, 24};
    for (std::size_t i = 0; i < kHeads.size(); ++i) {
      const auto col = static_cast<lxw_col_t>(i);
      worksheet_set_column(inputs_, col, col, kWidths[i], nullptr);
      worksheet_write_string(inputs_, 0, col, kHeads[i], heading_);
    }
    worksheet_freeze_panes(inputs_, 1, 0);
    next_input_ = 1;
  }

  const deck_io::CsvColumns& columns_;
  std::string temp_folder_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* figures_ = nullptr;
  lxw_worksheet* inputs_ = nullptr;
  lxw_format* heading_ = nullptr;
  lxw_format* unit_ = nullptr;
  lxw_format* error_ = nullptr;
  std::vector<lxw_format*> formats_;  // a column's number format, or none
  std::size_t next_row_ = 0;
  std::size_t next_input_ = 0;
  std::string text_;  // a text cell's bytes with their NUL
};

}  // namespace

std::unique_ptr<deck_io::FigureBook> open_figure_book(
    const std::string& path, const deck_io::CsvColumns& columns,
    const std::string& temp_folder, std::string& error) {
  auto book = std::make_unique<XlsxFigureBook>(path, columns, temp_folder);
  if (!book->ok()) {
    error = path + ": the workbook cannot be made";
    return nullptr;
  }
  return book;
}

}  // namespace xlsx
