#include "deck_io/figure_output.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <type_traits>

#include "core/figure_table.h"
#include "text/shortest_float.h"
#include "text/utf8.h"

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

// Whether a text's JSON is the text itself between quotes, as the JSON
// library writes it: no control byte (below 0x20), quote or backslash, and
// well-formed UTF-8, whose characters it writes as they are.
bool is_plain_json_text(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) {
                        return static_cast<unsigned char>(c) < 0x20 ||
                               c == '"' || c == '\\';
                      }) &&
         (!text::has_high_byte(text) || text::is_valid_utf8(text));
}

// Where a figure's value goes in JSON made once for many rows: no key or
// brace is this byte.
constexpr char kValueMark = '\x01';

// Writes JSON as it goes: keys in the order given, numbers from
// append_shortest, texts through append_json_string.
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  void open(std::string_view key) {
    key_of_next(key);
    out_ += '{';
    first_.push_back(true);
  }
  void close() {
    const bool empty = first_.back();
    first_.pop_back();
    if (pretty_ && !empty) {
      const std::size_t indent = 2 * first_.size();
      if (indent <= kSpaces.size()) {
        // The line end, the indent and the brace in one append.
        char end[1 + kSpaces.size() + 1];
        end[0] = '\n';
        std::memcpy(end + 1, kSpaces.data(), indent);
        end[1 + indent] = '}';
        out_.append(end, indent + 2);
        return;
      }
      out_ += '\n';
      out_.append(indent, ' ');
    }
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
  // A member whose value is written later, at the marker byte.
  void mark(std::string_view key) {
    key_of_next(key);
    out_ += kValueMark;
  }

 private:
  // The comma and the key of the next member, with the line end and the
  // indent before it when pretty, in one append; none at the top level.
  // A key is the program's own name: printable ASCII but the quote and the
  // backslash (asserted), its JSON itself between quotes.
  void key_of_next(std::string_view key) {
    if (first_.empty()) return;
    assert(std::all_of(key.begin(), key.end(), [](char c) {
      return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    }));
    const bool first = first_.back();
    first_.back() = false;
    const std::size_t indent = pretty_ ? 2 * first_.size() : 0;
    if (indent > kSpaces.size() || key.size() > kMaxKeyBytes) {
      if (!first) out_ += ',';
      if (pretty_) {
        out_ += '\n';
        out_.append(indent, ' ');
      }
      out_.append(1, '"').append(key).append(pretty_ ? "\": " : "\":");
      return;
    }
    char head[2 + kSpaces.size() + 1 + kMaxKeyBytes + 3];
    char* p = head;
    *p = ',';
    p += first ? 0 : 1;
    if (pretty_) {
      *p++ = '\n';
      std::memcpy(p, kSpaces.data(), indent);
      p += indent;
    }
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    std::memcpy(p, "\": ", 3);
    p += pretty_ ? 3 : 2;
    out_.append(head, static_cast<std::size_t>(p - head));
  }

  // The indent of the deepest object written in one append, and the
  // longest key.
  static constexpr std::array<char, 32> kSpaces = [] {
    std::array<char, 32> spaces{};
    spaces.fill(' ');
    return spaces;
  }();
  static constexpr std::size_t kMaxKeyBytes = 64;

  std::string& out_;
  bool pretty_;
  std::vector<bool> first_;
};

// What a value of a row's JSON made once for many rows is: a text or the
// line of the row, or one of its figures.
enum class Value {
  kFamily,
  kName,
  kKind,
  kGrade,
  kCode,
  kMessage,
  kLine,
  kFigure
};
constexpr std::size_t kTextValues = 6;  // kFamily up to kMessage

template <class Figures>
struct Hole {
  Value value;
  const Figure<Figures>* figure = nullptr;  // of a kFigure
};

// The holes of a row's JSON made once, in order; nullptr: the values are
// written.
template <class Figures>
using Holes = std::vector<Hole<Figures>>;

template <class Figures>
void json_group(JsonWriter& json, std::span<const Figure<Figures>> table,
                FigureGroup group, SectionColumn column, const OutputRow& row,
                const Figures& figures, Holes<Figures>* holes) {
  for (const Figure<Figures>& f : table) {
    if (f.group != group || f.column != column) continue;
    if (row.request != nullptr && !f.applies(row.request->profile)) continue;
    // A row that was not read has no figures: its JSON made once has
    // them all null.
    if (holes != nullptr && row.request != nullptr) {
      json.mark(f.key);
      holes->push_back({Value::kFigure, &f});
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
                  const Figures& figures, Holes<Figures>* holes) {
  const std::span<const Figure<Figures>> table = core::figure_table<Figures>();
  // A group's figures stand together in the table: each group is written
  // from its own entries.
  const auto group_at = [&table](std::size_t i) {
    std::size_t end = i;
    while (end < table.size() && table[end].group == table[i].group) ++end;
    return table.subspan(i, end - i);
  };
  json_group(json, table, FigureGroup::kDimensions, SectionColumn::kNone, row,
             figures, holes);
  json.close();  // "input", opened by the caller
  std::optional<FigureGroup> last;
  bool technical = false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Figure<Figures>& f = table[i];
    if (f.group == FigureGroup::kDimensions || f.group == last) continue;
    if (f.keys_only && row.request != nullptr &&
        !f.applies(row.request->profile)) {
      continue;
    }
    last = f.group;
    const std::span<const Figure<Figures>> group = group_at(i);
    if (core::is_technical_data(f.group) && !technical) {
      json.open("technical_data");
      technical = true;
    }
    json.open(core::group_key(f.group));
    if (f.column == SectionColumn::kNone) {
      json_group(json, group, f.group, SectionColumn::kNone, row, figures,
                 holes);
    } else {
      for (SectionColumn c :
           {SectionColumn::kFull, SectionColumn::kEffective}) {
        json.open(core::column_key(c));
        json_group(json, group, f.group, c, row, figures, holes);
        json.close();
      }
    }
    json.close();
  }
  if (technical) json.close();
}

// The row as one JSON object of the family of `Figures`, without its line
// end; (`holes` given) a marker byte in place of each value but the
// datums' texts, and what it stands for in `holes`.
template <class Figures>
void json_row(JsonWriter& json, const OutputRow& row, const Figures& figures,
              Holes<Figures>* holes) {
  const auto text = [&](std::string_view key, Value value,
                        std::string_view shown) {
    if (holes != nullptr) {
      json.mark(key);
      holes->push_back({value});
    } else {
      json.text(key, shown);
    }
  };
  json.open("");
  if (row.line != 0) {
    if (holes != nullptr) {
      json.mark("line");
      holes->push_back({Value::kLine});
    } else {
      json.integer("line", row.line);
    }
  }
  text("family", Value::kFamily, row.family);
  json.open("input");
  text("name", Value::kName, row.name);
  text("kind", Value::kKind, row.kind);
  constexpr bool kCoated = std::is_same_v<Figures, CoatedDeckFigures>;
  if (kCoated) text("grade", Value::kGrade, row.grade);
  json_figures(json, row, figures, holes);
  json.open("datums");
  if (kCoated) {
    json.text("CY0_cm",
              "height of the full section's centroid above the nominal "
              "(coated) underside; its top fibre is the nominal top face, at "
              "H");
    json.text("CY0E_cm",
              "height of the 50t section's centroid above the steel core's "
              "underside; its top fibre is the core's top face, at H1");
  } else {
    json.text("CY0_cm",
              "height of the full section's centroid above the lower face");
    json.text("CY0E_cm",
              "height of the 50t section's centroid above the lower face");
  }
  json.close();
  if (row.error != nullptr) {
    json.open("error");
    text("code", Value::kCode, row.error->code);
    text("message", Value::kMessage, row.error->message);
    json.close();
  } else {
    json.null("error");
  }
  json.close();
}

// Which figures a row shows: those of a DECK, of a KEYS sheet, or, for a
// row that was not read, all of them.
enum class Shown { kDeck, kKeys, kUnread };

// The one-line JSON of json_row made once for every row of a family, kind,
// with or without a line and an error: the bytes between the values, and
// what each value is.  (The keys, groups, commas and datums are the same
// for every such row; only the values differ.)
template <class Figures>
struct RowJson {
  std::string bytes;  // the pieces, one more than the holes, one after another
  std::vector<std::size_t> ends;  // of each piece in bytes
  Holes<Figures> holes;
  std::size_t room = 0;  // the most bytes of the whole, without its texts
};

template <class Figures>
RowJson<Figures> make_row_json(Shown shown, bool line, bool error) {
  DeckRequest request;
  request.profile.kind = shown == Shown::kKeys
                             ? core::DeckKind{'K', 'E', 'Y', 'S'}
                             : core::DeckKind{'D', 'E', 'C', 'K'};
  const Problem problem;
  OutputRow row;
  if (shown != Shown::kUnread) row.request = &request;
  row.line = line ? 1 : 0;
  if (error) row.error = &problem;
  std::string text;
  JsonWriter json(text, /*pretty=*/false);
  RowJson<Figures> made;
  json_row(json, row, Figures{}, &made.holes);
  text += '\n';
  for (std::size_t at = text.find(kValueMark); at != std::string::npos;
       at = text.find(kValueMark, at)) {
    text.erase(at, 1);
    made.ends.push_back(at);
  }
  made.ends.push_back(text.size());
  made.bytes = std::move(text);
  made.room = made.bytes.size() +
              made.holes.size() * text::kShortestFloatBytes +
              text::kShortestFloatRoom;  // "null", a value or a line
  return made;
}

// A text as it goes into JSON: itself between quotes, or its JSON text
// made by the library.
class JsonText {
 public:
  explicit JsonText(std::string_view text) : bytes_(text) {
    if (!is_plain_json_text(text)) {
      escaped_ = json_string(text);
      bytes_ = escaped_;
      quoted_ = true;
    }
  }
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;
  std::size_t size() const { return bytes_.size() + (quoted_ ? 0 : 2); }
  char* write(char* p) const {
    if (!quoted_) *p++ = '"';
    p = std::copy(bytes_.begin(), bytes_.end(), p);
    if (!quoted_) *p++ = '"';
    return p;
  }

 private:
  std::string_view bytes_;
  std::string escaped_;
  bool quoted_ = false;
};

// json_row on one line, LF ended, from the row's JSON made once.
template <class Figures>
void append_row_line(std::string& out, const OutputRow& row,
                     const Figures& figures) {
  // The row's JSON made once for each of the 12 kinds of row.
  const auto index = [](Shown shown, bool line, bool error) {
    return static_cast<std::size_t>(shown) * 4 + (line ? 1U : 0U) +
           (error ? 2U : 0U);
  };
  static const auto kMade = [&index] {
    std::array<RowJson<Figures>, 12> made;
    for (const Shown shown : {Shown::kDeck, Shown::kKeys, Shown::kUnread}) {
      for (const bool line : {false, true}) {
        for (const bool error : {false, true}) {
          made[index(shown, line, error)] =
              make_row_json<Figures>(shown, line, error);
        }
      }
    }
    return made;
  }();
  const Shown shown = row.request == nullptr ? Shown::kUnread
                      : core::is_deck(row.request->profile.kind) ? Shown::kDeck
                                                                 : Shown::kKeys;
  const RowJson<Figures>& made =
      kMade[index(shown, row.line != 0, row.error != nullptr)];
  const std::string_view none;
  const JsonText texts[kTextValues] = {
      JsonText(row.family),
      JsonText(row.name),
      JsonText(row.kind),
      JsonText(row.grade),
      JsonText(row.error != nullptr ? std::string_view(row.error->code) : none),
      JsonText(row.error != nullptr ? std::string_view(row.error->message)
                                    : none)};
  const std::size_t room = std::accumulate(
      std::begin(texts), std::end(texts), made.room,
      [](std::size_t sum, const JsonText& t) { return sum + t.size(); });
  // Written into room made for the longest values, then cut, as a CSV row.
  const std::size_t at = out.size();
  out.resize(at + room);
  char* p = out.data() + at;
  const char* piece = made.bytes.data();
  const auto put_piece = [&](std::size_t i) {
    const char* end = made.bytes.data() + made.ends[i];
    p = std::copy(piece, end, p);
    piece = end;
  };
  // A figure is there only for a row that was read (made.holes has the
  // figures its kind shows): a dimension, and any other once the row was
  // evaluated without a fault, as figure_value has it.
  const bool evaluated = row.result != nullptr && row.result->ok();
  for (std::size_t i = 0; i < made.holes.size(); ++i) {
    put_piece(i);
    const Hole<Figures>& hole = made.holes[i];
    if (hole.value == Value::kFigure) {
      const Figure<Figures>& f = *hole.figure;
      if (f.group == FigureGroup::kDimensions ||
          (evaluated && f.available(figures))) {
        p = text::write_shortest(p, f.get(row.request->profile, figures));
      } else {
        p = std::copy_n("null", 4, p);
      }
    } else if (hole.value == Value::kLine) {
      p = std::to_chars(p, p + 20, row.line).ptr;
    } else {
      p = texts[static_cast<std::size_t>(hole.value)].write(p);
    }
  }
  put_piece(made.holes.size());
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
  c.make_plans();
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
  c.make_plans();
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

namespace {

// What one cell of a row writes: a text of the row (the grade when there
// is one, the code and message when there is an error), its line, or a
// figure of the family's table (a dimension always, any other when the
// figures have it).
enum class Source : unsigned char {
  kLine,
  kFamily,
  kName,
  kKind,
  kGrade,
  kCode,
  kError,
  kDimension,
  kFigure
};

// One cell that may write something, after the commas that end the cells
// before it.
template <class Figures>
struct Step {
  Source source;
  std::size_t commas;
  const Figure<Figures>* figure = nullptr;  // of kDimension and kFigure
};

// The cells of a row of one family, kind and state, in column order, the
// cells that always stay empty left out; then the commas that end them.
template <class Figures>
struct RowPlan {
  std::vector<Step<Figures>> steps;
  std::size_t last_commas = 0;
};

// The state of a row, from what it has: the row was not read, was read
// (its dimensions), or was evaluated without a fault (its figures too).
enum class Reached { kUnread, kRead, kEvaluated };

template <class Figures>
const Figure<Figures>* figure_of(const CsvColumns::Column& c) {
  if constexpr (std::is_same_v<Figures, SteelDeckFigures>) {
    return c.steel;
  } else {
    return c.coated;
  }
}

// The source of a column's cells for a row of the family of `Figures`;
// nullopt: always empty.
template <class Figures>
std::optional<Source> source_of(const CsvColumns::Column& c, bool deck,
                                Reached reached) {
  switch (c.kind) {
    case Kind::kLine:
      return Source::kLine;
    case Kind::kFamily:
      return Source::kFamily;
    case Kind::kName:
      return Source::kName;
    case Kind::kKind:
      return Source::kKind;
    case Kind::kGrade:
      return Source::kGrade;
    case Kind::kCode:
      return Source::kCode;
    case Kind::kError:
      return Source::kError;
    case Kind::kFigure:
      break;
  }
  const Figure<Figures>* f = figure_of<Figures>(c);
  if (f == nullptr || reached == Reached::kUnread) return std::nullopt;
  if (f->group == FigureGroup::kDimensions) return Source::kDimension;
  if (reached != Reached::kEvaluated) return std::nullopt;
  if (f->keys_only && deck) return std::nullopt;  // !f->applies(profile)
  return Source::kFigure;
}

template <class Figures>
RowPlan<Figures> make_row_plan(const std::vector<CsvColumns::Column>& columns,
                               bool deck, Reached reached) {
  RowPlan<Figures> plan;
  std::size_t commas = 0;
  for (const CsvColumns::Column& c : columns) {
    if (const auto source = source_of<Figures>(c, deck, reached)) {
      plan.steps.push_back({*source, commas, figure_of<Figures>(c)});
      commas = 0;
    }
    ++commas;
  }
  plan.last_commas = commas - 1;  // none after the last column
  return plan;
}

// Writes n commas at out (room for n + 8), eight at a time; returns the
// end.
char* write_commas(char* out, std::size_t n) {
  constexpr std::uint64_t kEightCommas = 0x2C2C2C2C2C2C2C2C;
  for (; n > 8; n -= 8, out += 8) std::memcpy(out, &kEightCommas, 8);
  std::memcpy(out, &kEightCommas, 8);
  return out + n;
}

}  // namespace

// Indexed by [deck][reached] (kRead, kEvaluated): a row of the family that
// was read.
struct CsvColumns::Plans {
  RowPlan<SteelDeckFigures> steel[2][2];
  RowPlan<CoatedDeckFigures> coated[2][2];
  RowPlan<SteelDeckFigures> unread;  // texts only
};

void CsvColumns::make_plans() {
  auto plans = std::make_shared<Plans>();
  for (const bool deck : {false, true}) {
    for (const Reached reached : {Reached::kRead, Reached::kEvaluated}) {
      const auto i = static_cast<std::size_t>(reached) - 1;
      plans->steel[deck][i] =
          make_row_plan<SteelDeckFigures>(columns_, deck, reached);
      plans->coated[deck][i] =
          make_row_plan<CoatedDeckFigures>(columns_, deck, reached);
    }
  }
  plans->unread =
      make_row_plan<SteelDeckFigures>(columns_, true, Reached::kUnread);
  plans_ = std::move(plans);
}

namespace {

// The row's cells by the plan at p, with room for them; returns the end.
template <class Figures>
char* write_row(char* p, const RowPlan<Figures>& plan, const OutputRow& row,
                const Figures& figures) {
  const core::DeckProfile* profile =
      row.request != nullptr ? &row.request->profile : nullptr;
  for (const Step<Figures>& s : plan.steps) {
    p = write_commas(p, s.commas);
    switch (s.source) {
      case Source::kFigure:
        if (!s.figure->available(figures)) break;
        [[fallthrough]];
      case Source::kDimension:
        p = text::write_shortest(p, s.figure->get(*profile, figures));
        break;
      case Source::kLine:
        p = std::to_chars(p, p + 20, row.line).ptr;
        break;
      case Source::kFamily:
        p = write_csv_text(p, row.family);
        break;
      case Source::kName:
        p = write_csv_text(p, row.name);
        break;
      case Source::kKind:
        p = write_csv_text(p, row.kind);
        break;
      case Source::kGrade:
        if (!row.grade.empty()) p = write_csv_text(p, row.grade);
        break;
      case Source::kCode:
        if (row.error != nullptr) p = write_csv_text(p, row.error->code);
        break;
      case Source::kError:
        if (row.error != nullptr) p = write_csv_text(p, row.error->message);
        break;
    }
  }
  return write_commas(p, plan.last_commas);
}

}  // namespace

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
  static const DeckResult kNone{};
  if (row.request == nullptr) {
    p = write_row(p, plans_->unread, row, kNone.steel);
  } else {
    // A figure is written from the row's family's table: a dimension once
    // the row was read, any other once it was evaluated without a fault.
    const bool deck = core::is_deck(row.request->profile.kind);
    const std::size_t evaluated =
        row.result != nullptr && row.result->ok() ? 1 : 0;
    const DeckResult& result = row.result != nullptr ? *row.result : kNone;
    if (row.request->family == Family::kSteel) {
      p = write_row(p, plans_->steel[deck][evaluated], row, result.steel);
    } else {
      p = write_row(p, plans_->coated[deck][evaluated], row, result.coated);
    }
  }
  *p++ = '\r';
  *p++ = '\n';
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void append_json_string(std::string& out, std::string_view text) {
  if (is_plain_json_text(text)) {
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

// The bytes of a deck's indented JSON, rounded up.
constexpr std::size_t kPrettyRowBytes = std::size_t{4} << 10;

void append_json(std::string& out, const OutputRow& row, bool pretty) {
  const bool coated = row.request != nullptr
                          ? row.request->family == Family::kCoated
                          : row.family == "coated";
  static const DeckResult kNone{};
  const DeckResult& r = row.result != nullptr ? *row.result : kNone;
  const auto write = [&](const auto& figures) {
    if (pretty) {
      using Figures = std::decay_t<decltype(figures)>;
      // Room for a deck's whole JSON (some 2 KB), taken once rather than
      // as the text grows.
      out.reserve(out.size() + kPrettyRowBytes);
      JsonWriter json(out, /*pretty=*/true);
      json_row<Figures>(json, row, figures, nullptr);
      out += '\n';
    } else {
      append_row_line(out, row, figures);
    }
  };
  if (coated) {
    write(r.coated);
  } else {
    write(r.steel);
  }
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
