/*
 * Writes span checks and span tables as JSON and CSV, appending to a string the caller owns. One
 * table of result items drives the JSON members, the CSV header and the CSV result cells, so these
 * stay in step when a row is added. The input columns are listed apart from the code that writes
 * their cells, and the two orders must be kept equal by hand. JSON goes through a small writer
 * that tracks depth and commas; several writers may append to the same string in turn, but each
 * knows only what it wrote itself, so some brackets and separators are added directly to the
 * string.
 */
#include "deck_io/check_output.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

#include "deck_io/figure_output.h"
#include "text/check_words.h"
#include "text/fault_message.h"
#include "text/shortest_float.h"

namespace deck_io {
namespace {

using core::SpanCheckInputs;
using core::SpanCheckResult;

// A JSON writer of nested members, pretty or on one line.
class Json {
 public:
  // An indent of 0 or more is the number of blanks before members at depth 0, with two more per
  // level; a negative one puts everything on one line. The writer keeps a reference, so the string
  // must outlive it.
  Json(std::string& out, int indent) : out_(out), indent_(indent) {}
  void number(std::string_view key, float v) {
    name(key);
    text::append_shortest(out_, v);
  }
  void optional(std::string_view key, const std::optional<float>& v) {
    if (v) {
      number(key, *v);
    } else {
      name(key);
      out_ += "null";
    }
  }
  void integer(std::string_view key, int v) {
    name(key);
    out_ += std::to_string(v);
  }
  void boolean(std::string_view key, bool v) {
    name(key);
    out_ += v ? "true" : "false";
  }
  void string(std::string_view key, std::string_view v) {
    name(key);
    out_ += json_string(v);
  }
  // An empty key opens an array element or the top level, with a separator but no name. The
  // bracket must match the one later given to close. Setting first_ makes the new level start
  // without a comma.
  void open(std::string_view key, char bracket = '{') {
    if (!key.empty()) {
      name(key);
    } else {
      separate();
    }
    out_ += bracket;
    ++depth_;
    first_ = true;
  }
  void close(char bracket = '}') {
    --depth_;
    // An object or array with nothing in it closes on the same line, as {} or []. Afterwards
    // first_ is false because the enclosing level now holds at least this member.
    if (!first_ && indent_ >= 0) line();
    out_ += bracket;
    first_ = false;
  }
  // A separate element of an array (an object's opening).
  void element() { separate(); }
  // A string element of an array.
  void item(std::string_view v) {
    separate();
    out_ += json_string(v);
  }

 private:
  void line() {
    out_ += '\n';
    // With indent 0 a member at depth 1 starts after two blanks; with indent 2 a member at depth 0
    // does too, which lets append_check_members continue an object opened by another writer.
    out_.append(static_cast<std::size_t>(indent_) +
                    2 * static_cast<std::size_t>(depth_),
                ' ');
  }
  void separate() {
    if (!first_) out_ += ',';
    // The very first thing written at depth 0 gets no line break: it is either the document's
    // opening bracket or a member whose place the caller has already prepared. Later ones at depth
    // 0 get a comma and a break.
    if (indent_ >= 0 && (depth_ > 0 || !first_)) line();
    first_ = false;
  }
  void name(std::string_view key) {
    separate();
    out_ += json_string(key);
    out_ += indent_ >= 0 ? ": " : ":";
  }

  std::string& out_;
  int indent_;
  int depth_ = 0;
  bool first_ = true;
};

// A figure or a word of a check's result, in the order the JSON gives
// them: its JSON object ("" for the top level) and key, and its CSV column
// ("" where the CSV has none; the CSV keeps the same order).
struct ResultItem {
  std::string_view group;
  std::string_view key;
  std::string_view column;
  float SpanCheckResult::*figure = nullptr;  // a number, or else
  std::string_view (*word)(const SpanCheckResult&) = nullptr;  // a word
};

// This and the next two give the enum or flag results a common signature, so the item table can
// hold them as plain function pointers.
std::string_view verdict_of(const SpanCheckResult& r) {
  return text::verdict_word(r.ok);
}
std::string_view governing_of(const SpanCheckResult& r) {
  return text::limit_key(r.governing);
}
std::string_view longest_by_of(const SpanCheckResult& r) {
  return text::limit_key(r.longest_by);
}

using R = SpanCheckResult;
// clang-format off
constexpr ResultItem kResultItems[] = {
    {"loads", "concrete_N_m2", "concrete_N_m2", &R::concrete_N_m2},
    {"loads", "self_weight_N_m2", "self_weight_N_m2", &R::self_weight_N_m2},
    {"loads", "construction_N_m2", "", &R::construction_N_m2},
    {"loads", "total_N_m2", "total_N_m2", &R::total_N_m2},
    {"section_used", "I_cm4", "", &R::I_cm4},
    {"section_used", "Z_bottom_cm3", "", &R::Z_bottom_cm3},
    {"section_used", "Z_top_cm3", "", &R::Z_top_cm3},
    {"", "span_mm", "span_checked_mm", &R::span_mm},
    {"moments", "M_pos_Nm", "M_pos_Nm", &R::M_pos_Nm},
    {"moments", "M_neg_Nm", "M_neg_Nm", &R::M_neg_Nm},
    {"stresses", "bottom_N_mm2", "stress_bottom_N_mm2", &R::stress_bottom_N_mm2},
    {"stresses", "top_N_mm2", "stress_top_N_mm2", &R::stress_top_N_mm2},
    {"stresses", "bottom_ratio", "stress_bottom_ratio", &R::stress_bottom_ratio},
    {"stresses", "top_ratio", "stress_top_ratio", &R::stress_top_ratio},
    {"", "deflection_mm", "deflection_mm", &R::deflection_mm},
    {"deflection_ratios", "to_L_ratio", "deflection_to_L_ratio", &R::deflection_ratio_ratio},
    {"deflection_ratios", "to_max", "deflection_to_max", &R::deflection_max_ratio},
    {"spans_by_limit", "stress_mm", "", &R::span_by_stress_mm},
    {"spans_by_limit", "deflection_ratio_mm", "", &R::span_by_deflection_ratio_mm},
    {"spans_by_limit", "deflection_max_mm", "", &R::span_by_deflection_max_mm},
    {"", "verdict", "verdict", nullptr, verdict_of},
    {"", "governing", "governing", nullptr, governing_of},
    {"", "longest_span_mm", "longest_span_mm", &R::longest_span_mm},
    {"", "longest_span_by", "longest_span_by", nullptr, longest_by_of},
};
// clang-format on

// The result's members in the JSON, each group an object of its own.
void result_json(Json& j, const SpanCheckResult& r) {
  std::string_view group;
  for (const ResultItem& item : kResultItems) {
    // A group is opened when its name differs from the row before, so rows of one group must be
    // adjacent; split, they would write the same key twice. After section_used, the row for
    // span_mm has no group: the object is closed and none is opened.
    if (item.group != group) {
      if (!group.empty()) j.close();
      if (!item.group.empty()) j.open(item.group);
      group = item.group;
    }
    if (item.figure != nullptr) {
      // A row without a figure must have a word, as the other branch calls it unchecked.
      j.number(item.key, r.*item.figure);
    } else {
      j.string(item.key, item.word(r));
    }
  }
  // Needed when the table ends with a grouped row; an ungrouped last row has already closed the
  // group before it.
  if (!group.empty()) j.close();
}

// Slab, span and supports are left out for a span table, where slab and supports vary from cell to
// cell and the span is the result. A limit that is not set is written as null.
void inputs_json(Json& j, const SpanCheckInputs& in, bool with_slab) {
  j.open("inputs");
  if (with_slab) {
    j.number("slab_mm", in.slab_mm);
    j.optional("span_mm", in.span_mm);
    j.integer("supports", static_cast<int>(in.supports));
  }
  j.string("section", text::section_key(in.section));
  j.integer("groove", static_cast<int>(in.groove));
  j.number("concrete_kN_m3", in.concrete_kN_m3);
  j.boolean("self_weight", in.self_weight);
  j.number("steel_kN_m3", core::kSteelWeight_kN_m3);
  j.number("construction_N_m2", in.construction_N_m2);
  j.number("young_N_mm2", in.young_N_mm2);
  j.close();
  j.open("limits");
  j.optional("fb_N_mm2", in.fb_N_mm2);
  j.optional("deflection_ratio", in.deflection_ratio);
  j.optional("deflection_max_mm", in.deflection_max_mm);
  j.close();
}

void formulas_json(Json& j, const SpanCheckInputs& in, bool all_supports) {
  j.open("formulas", '[');
  for (const std::string_view line : text::check_formulas()) j.item(line);
  for (const core::Supports s :
       {core::Supports::kOne, core::Supports::kTwo, core::Supports::kThree}) {
    // A single check shows the formulas of its own support condition, a span table those of the
    // three.
    if (!all_supports && s != in.supports) continue;
    j.item(std::string(text::supports_key(s)) + ": " +
           std::string(text::supports_formulas(s)));
  }
  j.close(']');
}

}  // namespace

// The order here is the order of the deck object's members. Name and unit are kept apart so that
// other uses can lay them out differently; deck_json joins them into keys such as IXM_cm4.
std::vector<UsedFigure> used_figures(const core::SpanSection& s) {
  return {{"X1", "cm", s.X1_cm},
          {"X2", "cm", s.X2_cm},
          {"IXM", "cm4", s.IXM_cm4},
          {"ZXM", "cm3", s.ZXM_cm3},
          {"ZXM_top", "cm3", s.ZXM_top_cm3},
          {"IXME", "cm4", s.IXME_cm4},
          {"ZXME", "cm3", s.ZXME_cm3},
          {"ZXME_top", "cm3", s.ZXME_top_cm3},
          {"AL1P", "mm", s.AL1P_mm},
          {"t", "mm", s.t_mm},
          {"B0", "mm", s.B0_mm}};
}

namespace {

// Writes members into the object the caller has opened, and closes only its own deck object.
void deck_json(Json& j, const DeckRequest& q, const core::SpanSection& s) {
  j.string("family", family_name(q.family));
  j.string("name", q.shown_name);
  j.string("kind", core::as_text(q.profile.kind));
  j.string("grade", shown_grade(q));
  j.open("deck");
  for (const UsedFigure& f : used_figures(s)) {
    j.number(std::string(f.name) + "_" + std::string(f.unit), f.value);
  }
  j.close();
}

}  // namespace

void append_check_document(std::string& out, const DeckRequest& q,
                           const core::SpanSection& s,
                           const core::SpanCheckInputs& in,
                           const core::SpanCheckResult& r) {
  {
    // This writer opens the document's object and is dropped without closing it; the closing brace
    // is added by hand at the end, once the check's members are in.
    Json j(out, 0);
    j.open("");
    deck_json(j, q, s);
  }
  // The next writer starts fresh and puts neither comma nor line break before its first member, so
  // both are supplied here, with the two blanks that match its indent.
  out += ",\n  ";
  append_check_members(out, in, r, 2);
  out += "\n}\n";
}

// Gives the word that read_check_inputs accepts for a limit that is not checked, so the text can
// be fed back in.
std::string limit_text(const std::optional<float>& limit) {
  return limit ? text::shortest_text(*limit) : std::string("none");
}

// Writes members without the braces around them; the caller must have an object open and close it
// afterwards.
void append_check_members(std::string& out, const SpanCheckInputs& in,
                          const SpanCheckResult& r, int indent) {
  Json j(out, indent);
  inputs_json(j, in, /*with_slab=*/true);
  // With a fault the inputs are still shown, but the fault object takes the place of the results
  // and the formulas, whose figures would mean nothing.
  if (r.fault != core::Fault::kNone) {
    const text::FaultMessage w = text::fault_message(r.fault);
    j.open("fault");
    j.string("code", w.code);
    j.string("message", w.words);
    j.close();
    return;
  }
  result_json(j, r);
  formulas_json(j, in, /*all_supports=*/false);
}

namespace {

// In the order in which append_check_input_cells writes the cells; change both together.
constexpr std::string_view kInputColumns[] = {
    "slab_mm",     "span_mm",        "supports",         "section",
    "groove",      "concrete_kN_m3", "self_weight",      "construction_N_m2",
    "young_N_mm2", "fb_N_mm2",       "deflection_ratio", "deflection_max_mm"};

// The result's cells: the items that have a column.
constexpr std::size_t kResultColumns = static_cast<std::size_t>(
    std::ranges::count_if(kResultItems, [](const ResultItem& item) {
      // Counted at compile time because it sizes the column array. Of the 24 items, 7 have no
      // column, which leaves 17.
      return !item.column.empty();
    }));

// The inputs' columns, the result's, and the check's error code.
constexpr auto kCheckColumns = [] {
  std::array<std::string_view, std::size(kInputColumns) + kResultColumns + 1>
      columns{};
  std::size_t n = 0;
  for (const std::string_view c : kInputColumns) columns[n++] = c;
  for (const ResultItem& item : kResultItems) {
    if (!item.column.empty()) columns[n++] = item.column;
  }
  // After 12 input and 17 result columns n is 29, the last of the 30 places.
  columns[n] = "check_error_code";
  return columns;
}();

// The comma comes first, so a cell continues a line that has already begun, and the appended
// header and rows start with a comma as well.
void cell(std::string& out, float v) {
  out += ',';
  text::append_shortest(out, v);
}
// Nothing is quoted or escaped, so the text must not hold a comma, a quote or a line end.
void cell(std::string& out, std::string_view v) {
  out += ',';
  out += v;
}

}  // namespace

std::span<const std::string_view> check_columns() { return kCheckColumns; }

void append_check_header(std::string& out) {
  for (const std::string_view c : kCheckColumns) cell(out, c);
}

void append_check_input_cells(std::string& out, const SpanCheckInputs& in) {
  const auto limit = [&out](const std::optional<float>& v) {
    if (v) {
      cell(out, *v);
    } else {
      cell(out, "none");
    }
  };
  cell(out, in.slab_mm);
  if (in.span_mm) {
    cell(out, *in.span_mm);
  } else {
    // No span means the longest was asked for: an empty cell, unlike a limit not set, which is
    // written as none.
    cell(out, "");
  }
  cell(out, text::supports_key(in.supports));
  cell(out, text::section_key(in.section));
  cell(out, text::groove_key(in.groove));
  cell(out, in.concrete_kN_m3);
  cell(out, in.self_weight ? "on" : "off");
  cell(out, in.construction_N_m2);
  cell(out, in.young_N_mm2);
  limit(in.fb_N_mm2);
  limit(in.deflection_ratio);
  limit(in.deflection_max_mm);
}

void append_check_result_cells(std::string& out, const SpanCheckResult& r) {
  if (r.fault != core::Fault::kNone) {
    // These 17 commas are 17 empty cells, and the code's cell adds its own: 18 commas, as many as
    // a row without a fault has, so the columns stay aligned.
    out.append(kResultColumns, ',');
    cell(out, text::fault_message(r.fault).code);
    return;
  }
  // Written into room made for the longest texts, then cut, as a row's
  // figures are.
  const std::size_t room = std::accumulate(
      std::begin(kResultItems), std::end(kResultItems),
      kResultColumns * (text::kShortestFloatBytes + 1) +
          text::kShortestFloatRoom + 1,
      [&r](std::size_t n, const ResultItem& item) {
        // The starting sum allows a comma and the longest figure for every column, one further
        // full figure buffer so that the last figure has room to be written, and the final comma.
        // Words have no such bound, so their actual lengths are added on top.
        return item.word != nullptr ? n + item.word(r).size() : n;
      });
  const std::size_t at = out.size();
  out.resize(at + room);
  // Taken after the resize, which may move the string's storage. Nothing may grow the string while
  // p is in use.
  char* p = out.data() + at;
  for (const ResultItem& item : kResultItems) {
    if (item.column.empty()) continue;
    *p++ = ',';
    if (item.figure != nullptr) {
      p = text::write_shortest(p, r.*item.figure);
    } else {
      const std::string_view t = item.word(r);
      p = std::copy(t.begin(), t.end(), p);
    }
  }
  *p++ = ',';  // check_error_code: none
  // Drops the unused part of the room; p stands just past the final comma.
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void append_check_row(std::string& out, const SpanCheckInputs& in,
                      const SpanCheckResult* r) {
  if (r == nullptr) {
    // One comma for each of the 30 columns, so a row without a check lines up with the others.
    out.append(std::size(kCheckColumns), ',');
    return;
  }
  append_check_input_cells(out, in);
  append_check_result_cells(out, *r);
}

void append_span_table_json(std::string& out, const SpanTable& t,
                            const DeckRequest* q, const core::SpanSection* s) {
  Json j(out, 0);
  j.open("");
  // The deck's members need both the request and its section; with either one null the table is
  // written without them.
  if (q != nullptr && s != nullptr) deck_json(j, *q, *s);
  inputs_json(j, t.inputs, /*with_slab=*/false);
  formulas_json(j, t.inputs, /*all_supports=*/true);
  j.open("rows", '[');
  for (std::size_t i = 0; i < t.slabs_mm.size(); ++i) {
    j.element();
    out += '{';
    // The outer writer supplies the separator and the line break, the brace is added by hand, and
    // a new one-line writer fills the row. That writer starts at depth 0 with no comma due, just
    // as after an opening brace.
    Json row(out, -1);
    row.number("slab_mm", t.slabs_mm[i]);
    row.open("spans", '[');
    for (std::size_t k = 0; k < t.supports.size(); ++k) {
      // The results are indexed by slab and then by support condition, so there must be one for
      // each pairing of the two lists.
      const SpanCheckResult& r = t.longest[i][k];
      row.element();
      out += '{';
      // The same arrangement one level down: row places the comma between the spans, this writer
      // those inside a span.
      Json cell_json(out, -1);
      cell_json.integer("supports", static_cast<int>(t.supports[k]));
      if (r.fault != core::Fault::kNone) {
        cell_json.string("fault", text::fault_message(r.fault).code);
      } else {
        cell_json.number("longest_span_mm", r.longest_span_mm);
        cell_json.string("governing", text::limit_key(r.longest_by));
        cell_json.number("total_N_m2", r.total_N_m2);
      }
      out += '}';
    }
    row.close(']');
    out += '}';
  }
  j.close(']');
  j.close();
  out += '\n';
}

void append_span_table_csv(std::string& out, const SpanTable& t) {
  // The UTF-8 byte order mark, which lets a reader of the CSV recognise its encoding; it must be
  // the first thing in the output.
  out += "\xEF\xBB\xBF";
  out += "slab_mm";
  for (const core::Supports s : t.supports) {
    const std::string n(text::supports_key(s));
    // Two columns for each support condition, in the order of t.supports, which the cells below
    // follow.
    out.append(",longest_span_").append(n).append("_mm,governing_").append(n);
  }
  out +=
      ",section,groove,concrete_kN_m3,self_weight,steel_kN_m3,"
      "construction_N_m2,young_N_mm2,fb_N_mm2,deflection_ratio,"
      "deflection_max_mm\r\n";
  for (std::size_t i = 0; i < t.slabs_mm.size(); ++i) {
    text::append_shortest(out, t.slabs_mm[i]);
    for (std::size_t k = 0; k < t.supports.size(); ++k) {
      const SpanCheckResult& r = t.longest[i][k];
      if (r.fault != core::Fault::kNone) {
        // A fault leaves the span empty and puts its code in the governing column, so the pair
        // still fills two cells.
        cell(out, "");
        cell(out, text::fault_message(r.fault).code);
      } else {
        cell(out, r.longest_span_mm);
        cell(out, text::limit_key(r.longest_by));
      }
    }
    const SpanCheckInputs& in = t.inputs;
    // The shared inputs are repeated on each line, so a line can be read on its own. Their order
    // must match the fixed part of the header above.
    cell(out, text::section_key(in.section));
    cell(out, text::groove_key(in.groove));
    cell(out, in.concrete_kN_m3);
    cell(out, in.self_weight ? "on" : "off");
    cell(out, core::kSteelWeight_kN_m3);
    cell(out, in.construction_N_m2);
    cell(out, in.young_N_mm2);
    cell(out, limit_text(in.fb_N_mm2));
    cell(out, limit_text(in.deflection_ratio));
    cell(out, limit_text(in.deflection_max_mm));
    out += "\r\n";
  }
}

}  // namespace deck_io
