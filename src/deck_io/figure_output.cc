#include "deck_io/figure_output.h"

#include <csv.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/figure_table.h"
#include "text/shortest_float.h"

using text::append_shortest;

namespace deck_io {

using core::CoatedDeckFigures;
using core::Figure;
using core::FigureGroup;
using core::SectionColumn;
using core::SteelDeckFigures;

namespace {

// The value of a figure for the row, if it has one: a dimension once the
// row was read, any other figure once it was evaluated without a fault.
template <class Figures>
std::optional<float> figure_value(const Figure<Figures>& f,
                                  const OutputRow& row,
                                  const Figures& figures) {
  if (row.request == nullptr) return std::nullopt;
  const core::DeckProfile& p = row.request->profile;
  if (f.group == FigureGroup::kDimensions) return f.get(p, figures);
  if (row.result == nullptr || !row.result->ok() || !f.applies(p) ||
      !f.available(figures)) {
    return std::nullopt;
  }
  return f.get(p, figures);
}

// The most bytes a CSV text field of the text takes: quoted, every quote
// doubled, and an apostrophe before it.
std::size_t csv_text_bound(std::string_view text) {
  return 2 * text.size() + 3;
}

// Whether a spreadsheet program would take a cell beginning so for a
// formula (=, +, -, @) or strip its first byte (a tab, a CR) and then take
// it for one.
bool starts_like_a_formula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

// write_csv_text for a text that begins like a formula.
[[gnu::noinline]] char* write_guarded_csv_text(char* out,
                                               std::string_view text) {
  std::string guarded;
  guarded.reserve(text.size() + 1);
  guarded += '\'';
  guarded += text;
  return out +
         csv_write(out, csv_text_bound(text), guarded.data(), guarded.size());
}

// Writes a CSV text field at `out` (csv_text_bound bytes of room), always
// quoted (libcsv), so that a name with commas, quotes or line ends stays
// one field; returns the end.  A text that begins like a formula is
// written after an apostrophe, which a spreadsheet program reads as "this
// cell is text" and shows no more; so no name, message or file name typed
// by someone else runs as a formula where the CSV is opened.  The number
// cells are written elsewhere, unchanged.
char* write_csv_text(char* out, std::string_view text) {
  if (starts_like_a_formula(text)) return write_guarded_csv_text(out, text);
  return out + csv_write(out, csv_text_bound(text), text.data(), text.size());
}

// Where a figure's value goes in JSON made once for many rows: no key or
// brace is this byte.
constexpr char kValueMark = '\x01';

// Writes JSON as it goes: keys in the order given, numbers from
// append_shortest, texts through append_json_string.
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}
  // Going on inside objects already open, each with members (depth: how
  // many), as the writer that opened them left them.
  JsonWriter(std::string& out, bool pretty, std::size_t depth)
      : out_(out), pretty_(pretty), first_(depth, false) {}

  void open(std::string_view key) {
    key_of_next(key);
    out_ += '{';
    first_.push_back(true);
  }
  void close() {
    const bool empty = first_.back();
    first_.pop_back();
    if (pretty_ && !empty) newline();
    out_ += '}';
  }
  void number(std::string_view key, std::optional<float> value) {
    key_of_next(key);
    if (value) {
      append_shortest(out_, *value);
    } else {
      out_ += "null";
    }
  }
  void integer(std::string_view key, std::size_t value) {
    key_of_next(key);
    char digits[20];
    out_.append(digits,
                std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  void text(std::string_view key, std::string_view value) {
    key_of_next(key);
    append_json_string(out_, value);
  }
  void null(std::string_view key) {
    key_of_next(key);
    out_ += "null";
  }
  // The objects open, each with members, after bytes written elsewhere.
  void set_depth(std::size_t depth) { first_.assign(depth, false); }
  // A member whose value is written later, at the marker byte.
  void mark(std::string_view key) {
    key_of_next(key);
    out_ += kValueMark;
  }

 private:
  void newline() {
    out_ += '\n';
    out_.append(2 * first_.size(), ' ');
  }
  // The comma and the key of the next member; none at the top level.
  void key_of_next(std::string_view key) {
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    if (pretty_) newline();
    append_json_string(out_, key);
    out_ += pretty_ ? ": " : ":";
  }

  std::string& out_;
  bool pretty_;
  std::vector<bool> first_;
};

// The figures' values written, or (`order` given) a marker byte in place of
// each and the figure it stands for in `order`.
template <class Figures>
using FigureOrder = std::vector<const Figure<Figures>*>;

template <class Figures>
void json_group(JsonWriter& json, std::span<const Figure<Figures>> table,
                FigureGroup group, SectionColumn column, const OutputRow& row,
                const Figures& figures, FigureOrder<Figures>* order) {
  for (const Figure<Figures>& f : table) {
    if (f.group != group || f.column != column) continue;
    if (row.request != nullptr && !f.applies(row.request->profile)) continue;
    if (order != nullptr) {
      json.mark(f.key);
      order->push_back(&f);
    } else {
      json.number(f.key, figure_value(f, row, figures));
    }
  }
}

// The figures in the row's JSON, from the "input" object's dimensions (the
// caller has opened it and written its texts) to the end of the last
// group.
template <class Figures>
void json_figures(JsonWriter& json, const OutputRow& row,
                  const Figures& figures,
                  FigureOrder<Figures>* order = nullptr) {
  const std::span<const Figure<Figures>> table = core::figure_table<Figures>();
  json_group(json, table, FigureGroup::kDimensions, SectionColumn::kNone, row,
             figures, order);
  json.close();  // "input", opened by the caller
  std::optional<FigureGroup> last;
  bool technical = false;
  for (const Figure<Figures>& f : table) {
    if (f.group == FigureGroup::kDimensions || f.group == last) continue;
    if (f.keys_only && row.request != nullptr &&
        !f.applies(row.request->profile)) {
      continue;
    }
    last = f.group;
    if (core::is_technical_data(f.group) && !technical) {
      json.open("technical_data");
      technical = true;
    }
    json.open(core::group_key(f.group));
    if (f.column == SectionColumn::kNone) {
      json_group(json, table, f.group, SectionColumn::kNone, row, figures,
                 order);
    } else {
      for (SectionColumn c :
           {SectionColumn::kFull, SectionColumn::kEffective}) {
        json.open(core::column_key(c));
        json_group(json, table, f.group, c, row, figures, order);
        json.close();
      }
    }
    json.close();
  }
  if (technical) json.close();
}

// The one-line JSON of json_figures made once for every row of a family
// and kind: the bytes between the values, and the figure of each value.
// (The keys, groups and commas are the same for every such row; only the
// values differ.)
template <class Figures>
struct FigureJson {
  std::vector<std::string> pieces;  // one more than the values
  FigureOrder<Figures> order;
  std::size_t room = 0;  // the most bytes of the whole, with its values
};

// Which figures a row shows: those of a DECK, of a KEYS sheet, or, for a
// row that was not read, all of them.
enum class Shown { kDeck, kKeys, kUnread };

template <class Figures>
FigureJson<Figures> make_figure_json(Shown shown) {
  DeckRequest request;
  request.profile.kind = shown == Shown::kKeys
                             ? core::DeckKind{'K', 'E', 'Y', 'S'}
                             : core::DeckKind{'D', 'E', 'C', 'K'};
  OutputRow row;
  if (shown != Shown::kUnread) row.request = &request;
  std::string text;
  // Inside the row's object and its "input", each with members written.
  JsonWriter json(text, /*pretty=*/false, 2);
  FigureJson<Figures> made;
  json_figures(json, row, Figures{}, &made.order);
  std::size_t from = 0;
  for (std::size_t at = text.find(kValueMark); at != std::string::npos;
       at = text.find(kValueMark, from)) {
    made.pieces.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  made.pieces.push_back(text.substr(from));
  for (const std::string& piece : made.pieces) made.room += piece.size();
  made.room += made.order.size() * (text::kShortestFloatBytes + 4) +
               text::kShortestFloatRoom;  // "null" or a value
  return made;
}

// json_figures on one line, for a table's rows.
template <class Figures>
void append_figures_line(std::string& out, const OutputRow& row,
                         const Figures& figures) {
  static const FigureJson<Figures> kMade[] = {
      make_figure_json<Figures>(Shown::kDeck),
      make_figure_json<Figures>(Shown::kKeys),
      make_figure_json<Figures>(Shown::kUnread)};
  const Shown shown = row.request == nullptr ? Shown::kUnread
                      : core::is_deck(row.request->profile.kind) ? Shown::kDeck
                                                                 : Shown::kKeys;
  const FigureJson<Figures>& made = kMade[static_cast<int>(shown)];
  // Written into room made for the longest values, then cut, as a CSV row.
  const std::size_t at = out.size();
  out.resize(at + made.room);
  char* p = out.data() + at;
  const auto put = [&p](std::string_view bytes) {
    p = std::copy(bytes.begin(), bytes.end(), p);
  };
  for (std::size_t i = 0; i < made.order.size(); ++i) {
    put(made.pieces[i]);
    if (const std::optional<float> v =
            figure_value(*made.order[i], row, figures)) {
      p = text::write_shortest(p, *v);
    } else {
      put("null");
    }
  }
  put(made.pieces.back());
  out.resize(static_cast<std::size_t>(p - out.data()));
}

}  // namespace

namespace {

using Kind = CsvColumns::Column::Kind;

template <class Figures>
const Figure<Figures>* find_figure(std::string_view key) {
  const std::span<const Figure<Figures>> table = core::figure_table<Figures>();
  const auto it = std::find_if(table.begin(), table.end(),
                               [key](const auto& f) { return f.key == key; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

CsvColumns CsvColumns::for_family(Family family) {
  CsvColumns c;
  c.columns_ = {
      {Kind::kFamily, "family"}, {Kind::kName, "name"}, {Kind::kKind, "kind"}};
  if (family == Family::kCoated) c.columns_.push_back({Kind::kGrade, "grade"});
  if (family == Family::kSteel) {
    for (const auto& f : core::steel_figure_table()) {
      c.columns_.push_back({Kind::kFigure, f.key, &f, nullptr});
    }
  } else {
    for (const auto& f : core::coated_figure_table()) {
      c.columns_.push_back({Kind::kFigure, f.key, nullptr, &f});
    }
  }
  c.columns_.push_back({Kind::kCode, "error_code"});
  c.columns_.push_back({Kind::kError, "error"});
  return c;
}

CsvColumns CsvColumns::for_table() {
  CsvColumns c;
  c.columns_ = {{Kind::kLine, "line"},
                {Kind::kFamily, "family"},
                {Kind::kName, "name"},
                {Kind::kKind, "kind"},
                {Kind::kGrade, "grade"}};
  // The coated deck's figures are the steel deck's and its equivalent
  // section's, in report order.
  for (const auto& f : core::coated_figure_table()) {
    c.columns_.push_back(
        {Kind::kFigure, f.key, find_figure<SteelDeckFigures>(f.key), &f});
  }
  c.columns_.push_back({Kind::kCode, "error_code"});
  c.columns_.push_back({Kind::kError, "error"});
  return c;
}

void CsvColumns::append_header(std::string& out) const {
  bool first = true;
  for (const Column& c : columns_) {
    if (!first) out += ',';
    first = false;
    out += c.key;
  }
  out += "\r\n";
}

void CsvColumns::append_row(std::string& out, const OutputRow& row) const {
  // The row is written into room made for its longest text, then cut.
  const std::string_view code =
      row.error != nullptr ? std::string_view(row.error->code) : "";
  const std::string_view message =
      row.error != nullptr ? std::string_view(row.error->message) : "";
  const std::size_t room = columns_.size() * (text::kShortestFloatBytes + 1) +
                           text::kShortestFloatRoom +
                           csv_text_bound(row.family) +
                           csv_text_bound(row.name) + csv_text_bound(row.kind) +
                           csv_text_bound(row.grade) + csv_text_bound(code) +
                           csv_text_bound(message);
  const std::size_t at = out.size();
  out.resize(at + room);
  char* p = out.data() + at;
  // A figure is written from the row's family's table: a dimension once
  // the row was read, any other once it was evaluated without a fault.
  static const DeckResult kNone{};
  const DeckResult& result = row.result != nullptr ? *row.result : kNone;
  const bool read = row.request != nullptr;
  const bool steel = read && row.request->family == Family::kSteel;
  const bool evaluated = read && row.result != nullptr && row.result->ok();
  const core::DeckProfile* profile = read ? &row.request->profile : nullptr;
  const auto write_figure = [&](const auto* f, const auto& figures) {
    if (f == nullptr) return;
    if (f->group == FigureGroup::kDimensions ||
        (evaluated && f->applies(*profile) && f->available(figures))) {
      p = text::write_shortest(p, f->get(*profile, figures));
    }
  };
  bool first = true;
  for (const Column& c : columns_) {
    if (!first) *p++ = ',';
    first = false;
    switch (c.kind) {
      case Kind::kLine:
        p = std::to_chars(p, p + 20, row.line).ptr;
        break;
      case Kind::kFamily:
        p = write_csv_text(p, row.family);
        break;
      case Kind::kName:
        p = write_csv_text(p, row.name);
        break;
      case Kind::kKind:
        p = write_csv_text(p, row.kind);
        break;
      case Kind::kGrade:
        if (!row.grade.empty()) p = write_csv_text(p, row.grade);
        break;
      case Kind::kFigure:
        if (!read) break;
        if (steel) {
          write_figure(c.steel, result.steel);
        } else {
          write_figure(c.coated, result.coated);
        }
        break;
      case Kind::kCode:
        if (row.error != nullptr) p = write_csv_text(p, code);
        break;
      case Kind::kError:
        if (row.error != nullptr) p = write_csv_text(p, message);
        break;
    }
  }
  *p++ = '\r';
  *p++ = '\n';
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void append_json_string(std::string& out, std::string_view text) {
  // Printable ASCII but the quote and the backslash stands for itself, as
  // in every key and in most names: appended as it is.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += nlohmann::json(std::string(text))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

void append_json(std::string& out, const OutputRow& row, bool pretty) {
  JsonWriter json(out, pretty);
  json.open("");
  if (row.line != 0) json.integer("line", row.line);
  json.text("family", row.family);
  json.open("input");
  json.text("name", row.name);
  json.text("kind", row.kind);
  const bool coated = row.request != nullptr
                          ? row.request->family == Family::kCoated
                          : row.family == "coated";
  if (coated) json.text("grade", row.grade);
  static const DeckResult kNone{};
  const DeckResult& r = row.result != nullptr ? *row.result : kNone;
  // A table's row (one line) from the figures' JSON made once; the writer
  // goes on after it at the top level of the row's object.
  const auto figures = [&](const auto& of_family) {
    if (pretty) {
      json_figures(json, row, of_family);
      return;
    }
    append_figures_line(out, row, of_family);
    json.set_depth(1);
  };
  if (coated) {
    figures(r.coated);
    json.open("datums");
    json.text("CY0_cm",
              "height of the full section's centroid above the nominal "
              "(coated) underside; its top fibre is the nominal top face, at "
              "H");
    json.text("CY0E_cm",
              "height of the 50t section's centroid above the steel core's "
              "underside; its top fibre is the core's top face, at H1");
    json.close();
  } else {
    figures(r.steel);
    json.open("datums");
    json.text("CY0_cm",
              "height of the full section's centroid above the lower face");
    json.text("CY0E_cm",
              "height of the 50t section's centroid above the lower face");
    json.close();
  }
  if (row.error != nullptr) {
    json.open("error");
    json.text("code", row.error->code);
    json.text("message", row.error->message);
    json.close();
  } else {
    json.null("error");
  }
  json.close();
  out += '\n';
}

OutputRow evaluated_row(const DeckRequest& q, const DeckResult& result) {
  OutputRow row;
  row.family = family_name(q.family);
  row.name = q.shown_name;
  row.kind = core::as_text(q.profile.kind);
  row.grade = shown_grade(q);
  row.request = &q;
  row.result = &result;
  return row;
}

}  // namespace deck_io
