// The C++ side of the Python module `deckprop`: a deck's named texts read
// by the one deck reader (deck_io::read_deck), evaluated as every front-end
// evaluates it, and its figures described by the figure table.  The Python
// package (deckprop/__init__.py) makes the objects users see; this side
// holds no state.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/figure_table.h"
#include "core/grade_table.h"
#include "core/span_check.h"
#include "deck_io/check_inputs.h"
#include "deck_io/check_output.h"
#include "deck_io/deck_inputs.h"
#include "deck_io/deck_reader.h"
#include "deck_io/deck_request.h"
#include "deck_io/figure_output.h"
#include "deck_io/span_table.h"
#include "render/draw/deck_drawing.h"
#include "table/table_command.h"
#include "table/table_header.h"
#include "text/check_words.h"
#include "text/fault_message.h"
#include "text/shortest_float.h"
#include "text/utf8.h"

namespace py = pybind11;

namespace {

using deck_io::DeckRequest;
using deck_io::DeckResult;
using deck_io::DeckTexts;
using deck_io::Family;
using deck_io::Input;
using deck_io::kInputCount;
using deck_io::Problem;

// The texts of one deck by input (None: not given), in Input order.
using Texts = std::array<std::optional<std::string>, kInputCount>;

// A number as its text would be typed: the nearest float's shortest text,
// without the zero before the point, which the 10 bytes of the dimension's
// field need for a fraction of nine digits (0.012345679 -> ".012345679").
// The deck reader reads it back to the same float.
std::size_t write_number(char* out, float value) {
  char* end = text::write_shortest(out, value);
  std::size_t size = static_cast<std::size_t>(end - out);
  if (size >= 2 && out[0] == '0' && out[1] == '.') {
    std::copy(out + 1, out + size, out);
    --size;
  } else if (size >= 3 && out[0] == '-' && out[1] == '0' && out[2] == '.') {
    std::copy(out + 2, out + size, out + 1);
    --size;
  }
  return size;
}

std::string number_text(double value) {
  char buffer[text::kShortestFloatRoom];
  return {buffer, write_number(buffer, static_cast<float>(value))};
}

// The stage's name as the Python module gives it.
std::string_view stage_name(core::Stage stage) {
  switch (stage) {
    case core::Stage::kSection:
      return "section";
    case core::Stage::kWorkingWidth:
      return "working_width";
    case core::Stage::kKeysSheetWidth:
      return "keys_sheet_width";
    case core::Stage::kSheetWidth:
      return "sheet_width";
    case core::Stage::kGrooveSection:
      return "grooves";
    case core::Stage::kDone:
      break;
  }
  return "done";
}

std::string_view input_key(const Problem& p) {
  return p.field ? deck_io::input_spec(*p.field).key : std::string_view();
}

py::tuple problem_tuple(const Problem& p) {
  return py::make_tuple(input_key(p), p.code, p.message, p.fault);
}

// The problems as the Python side reads them: a list of problem_tuple's.
py::list problem_list(const std::vector<Problem>& problems) {
  py::list listed;
  for (const Problem& p : problems) listed.append(problem_tuple(p));
  return listed;
}

// Evaluates q and finds the section the span check reads: true when there
// is one; otherwise the evaluated section's problem is in `problems`, or
// `section` holds its fault.  Touches no Python object (the GIL may be
// released).
bool checked_section(const DeckRequest& q, DeckResult& result,
                     core::SpanSectionOrFault& section,
                     std::vector<Problem>& problems) {
  deck_io::evaluate(q, result);
  if (std::optional<Problem> p = deck_io::result_problem(result)) {
    problems.push_back(std::move(*p));
    return false;
  }
  section = deck_io::span_section_of(q, result);
  return section.fault == core::Fault::kNone;
}

// Reads the texts into the request; the problems found.
std::vector<Problem> read_texts(const Texts& texts, DeckRequest& q) {
  DeckTexts named;
  for (std::size_t i = 0; i < kInputCount; ++i) {
    if (texts[i]) named.set(static_cast<Input>(i), std::string_view(*texts[i]));
  }
  return deck_io::read_deck(named, q);
}

// The figures that apply to p in the order of calc's JSON: the figure
// table's, grouped by the report's groups and by column (full section, then
// 50t section).
template <class Figures>
std::vector<const core::Figure<Figures>*> json_order(
    const core::DeckProfile& p) {
  std::vector<const core::Figure<Figures>*> figures;
  for (const core::Figure<Figures>& figure : core::figure_table<Figures>()) {
    if (figure.applies(p)) figures.push_back(&figure);
  }
  std::stable_sort(
      figures.begin(), figures.end(), [](const auto* a, const auto* b) {
        return std::pair(a->group, a->column) < std::pair(b->group, b->column);
      });
  return figures;
}

template <class Figures>
py::list figure_list(const core::DeckProfile& p, const Figures& f) {
  py::list out;
  for (const core::Figure<Figures>* entry : json_order<Figures>(p)) {
    const core::Figure<Figures>& figure = *entry;
    py::object value = py::none();
    if (figure.available(f)) value = py::float_(figure.get(p, f));
    out.append(py::make_tuple(figure.key, figure.name, figure.label,
                              figure.unit, core::group_key(figure.group),
                              core::column_key(figure.column), value));
  }
  return out;
}

// One deck: {"problems": [(input, code, message, fault)...]} when it was
// refused (a fault is one too, with the figures found before it), and the
// request's figures in the figure table's order, calc's JSON, the stage it
// stopped at.
py::dict evaluate_texts(const Texts& texts) {
  DeckRequest q;
  DeckResult result;
  std::vector<Problem> problems = read_texts(texts, q);
  std::optional<Problem> found;
  if (problems.empty()) {
    {
      py::gil_scoped_release release;
      deck_io::evaluate(q, result);
    }
    found = deck_io::result_problem(result);
    if (found) problems.push_back(*found);
  }
  py::dict out;
  out["problems"] = problem_list(problems);
  if (!problems.empty() && !(found && found->fault)) return out;

  deck_io::OutputRow row = deck_io::evaluated_row(q, result);
  row.error = found ? &*found : nullptr;
  std::string json;
  deck_io::append_json(json, row, /*pretty=*/true);
  out["json"] = py::str(json);
  out["family"] = deck_io::family_name(q.family);
  out["name"] = q.shown_name;
  out["kind"] = std::string(core::as_text(q.profile.kind));
  out["grade"] = std::string(deck_io::shown_grade(q));
  const bool steel = q.family == Family::kSteel;
  out["figures"] = steel ? figure_list(q.profile, result.steel)
                         : figure_list(q.profile, result.coated);
  const core::Stage stopped =
      steel ? result.steel.stopped_at : result.coated.stopped_at;
  out["stage"] = stage_name(stopped);
  return out;
}

// The drawing of one deck: (svg, "") or ("", why none was drawn).
py::tuple draw_texts(const Texts& texts, bool sheet) {
  DeckRequest q;
  std::vector<Problem> problems = read_texts(texts, q);
  if (!problems.empty())
    return py::make_tuple(py::none(), problem_list(problems));
  draw::Drawing drawing;
  {
    py::gil_scoped_release release;
    DeckResult result;
    deck_io::evaluate(q, result);
    const draw::View view = sheet ? draw::View::kSheet : draw::View::kPitch;
    drawing = q.family == Family::kSteel
                  ? draw::draw_steel_deck(q.profile, result.steel, view)
                  : draw::draw_coated_deck(q.profile, result.coated, view);
  }
  if (!drawing.problem.empty()) {
    return py::make_tuple(py::none(), drawing.problem);
  }
  return py::make_tuple(py::bytes(drawing.svg).attr("decode")("utf-8"),
                        py::none());
}

// The span check of one deck: {"problems": [...]} as evaluate_texts gives
// them, {"check_problem": (input, words)} for a check input refused, or
// {"json": deckprop check's JSON, "fault": (code, words) or None}.
py::dict check_texts(const Texts& texts, const deck_io::CheckTexts& check) {
  py::dict out;
  DeckRequest q;
  std::vector<Problem> problems = read_texts(texts, q);
  core::SpanCheckInputs in;
  if (problems.empty()) {
    if (const auto p = deck_io::read_check_inputs(check, in)) {
      out["check_problem"] =
          py::make_tuple(deck_io::check_input_spec(p->input).key, p->message);
      return out;
    }
    if (!in.span_mm && !in.fb_N_mm2 && !in.deflection_ratio &&
        !in.deflection_max_mm) {
      out["check_problem"] = py::make_tuple(
          "fb, deflection_ratio, deflection_max", std::string(text::kNoLimit));
      return out;
    }
  }
  DeckResult result;
  core::SpanSectionOrFault section;
  core::SpanCheckResult r;
  if (problems.empty()) {
    py::gil_scoped_release release;
    if (checked_section(q, result, section, problems)) {
      r = core::check_span(section.section, in);
    }
  }
  if (!problems.empty()) {
    out["problems"] = problem_list(problems);
    return out;
  }
  const core::Fault fault =
      section.fault != core::Fault::kNone ? section.fault : r.fault;
  out["fault"] = py::none();
  if (fault != core::Fault::kNone) {
    const text::FaultMessage m = text::fault_message(fault);
    out["fault"] = py::make_tuple(m.code, m.words);
    if (section.fault != core::Fault::kNone) return out;
  }
  std::string json;
  deck_io::append_check_document(json, q, section.section, in, r);
  out["json"] = py::bytes(json).attr("decode")("utf-8");
  return out;
}

// A span table of one deck: the slabs as a sweep ("70:150:10", read as
// deckprop check --slab reads it) or as texts each read as its slab, the
// support conditions as --supports reads a list ("1,2,3"), the other
// inputs as check_texts'.  {"problems": [...]} or {"check_problem":
// (input, words)} as check_texts gives them, {"fault": (code, words)} when
// the figures the check reads fault, or {"json": deckprop check's JSON of
// the span table, "slabs": float32 (rows), "supports": [1, 2, 3],
// "longest": float32 (rows, supports), NaN where a cell faulted,
// "governing": [[limit key or the cell's fault code]], "total": float32
// (rows, supports), "fault": the first cell's fault (code, words) or None}.
py::dict span_table_texts(const Texts& texts, deck_io::CheckTexts check,
                          const std::optional<std::string>& sweep,
                          const std::vector<std::string>& slab_texts,
                          const std::string& supports_text) {
  py::dict out;
  const auto refuse = [&out](std::string_view key, const std::string& words) {
    out["check_problem"] = py::make_tuple(key, words);
    return out;
  };
  deck_io::SpanTable t;
  std::string problem;
  std::vector<std::string> slabs = slab_texts;
  if (sweep) {
    const auto s = table::read_sweep(*sweep, problem, "slabs");
    if (!s) {
      // The sweep's words name the input themselves ("slabs: ...").
      out["check_problem"] = py::make_tuple("", problem);
      return out;
    }
    slabs = table::sweep_texts(*s);
  } else if (slabs.empty()) {
    return refuse("slabs", "no slab is given");
  } else if (slabs.size() > table::kMaxThicknesses) {
    return refuse(
        "slabs",
        "more than " + std::to_string(table::kMaxThicknesses) + " rows");
  }
  for (const std::string& text : slabs) {
    float v = 0;
    if (const auto m = deck_io::read_positive(text, v)) {
      return refuse("slabs", *m);
    }
    t.slabs_mm.push_back(v);
  }
  const auto supports = deck_io::read_supports_list(supports_text, problem);
  if (!supports) return refuse("supports", problem);
  t.supports = *supports;
  check[static_cast<std::size_t>(deck_io::CheckInput::kSlab)] = slabs.front();
  check[static_cast<std::size_t>(deck_io::CheckInput::kSupports)].reset();
  check[static_cast<std::size_t>(deck_io::CheckInput::kSpan)].reset();

  DeckRequest q;
  std::vector<Problem> problems = read_texts(texts, q);
  if (problems.empty()) {
    if (const auto p = deck_io::read_check_inputs(check, t.inputs)) {
      return refuse(deck_io::check_input_spec(p->input).key, p->message);
    }
    if (!t.inputs.fb_N_mm2 && !t.inputs.deflection_ratio &&
        !t.inputs.deflection_max_mm) {
      return refuse("fb, deflection_ratio, deflection_max",
                    std::string(text::kNoLimit));
    }
  }
  DeckResult result;
  core::SpanSectionOrFault section;
  core::Fault fault = core::Fault::kNone;
  std::string json;
  if (problems.empty()) {
    py::gil_scoped_release release;
    if (checked_section(q, result, section, problems)) {
      fault = deck_io::compute_span_table(section.section, t);
      deck_io::append_span_table_json(json, t, &q, &section.section);
    }
  }
  if (!problems.empty()) {
    out["problems"] = problem_list(problems);
    return out;
  }
  const auto fault_tuple = [](core::Fault f) {
    const text::FaultMessage m = text::fault_message(f);
    return py::make_tuple(m.code, m.words);
  };
  if (section.fault != core::Fault::kNone) {
    out["fault"] = fault_tuple(section.fault);
    return out;
  }
  const auto rows = static_cast<py::ssize_t>(t.slabs_mm.size());
  const auto columns = static_cast<py::ssize_t>(t.supports.size());
  py::array_t<float> slab_array(rows);
  std::copy(t.slabs_mm.begin(), t.slabs_mm.end(), slab_array.mutable_data());
  py::array_t<float> longest({rows, columns});
  py::array_t<float> total({rows, columns});
  py::list governing;
  constexpr float kNoSpan = std::numeric_limits<float>::quiet_NaN();
  float* longest_out = longest.mutable_data();
  float* total_out = total.mutable_data();
  for (const std::vector<core::SpanCheckResult>& row : t.longest) {
    py::list keys;
    for (const core::SpanCheckResult& r : row) {
      const bool faulted = r.fault != core::Fault::kNone;
      *longest_out++ = faulted ? kNoSpan : r.longest_span_mm;
      *total_out++ = faulted ? kNoSpan : r.total_N_m2;
      keys.append(faulted ? text::fault_message(r.fault).code
                          : text::limit_key(r.longest_by));
    }
    governing.append(keys);
  }
  py::list support_numbers;
  for (const core::Supports s : t.supports) {
    support_numbers.append(static_cast<int>(s));
  }
  out["json"] = py::bytes(json).attr("decode")("utf-8");
  out["slabs"] = slab_array;
  out["supports"] = support_numbers;
  out["longest"] = longest;
  out["total"] = total;
  out["governing"] = governing;
  out["fault"] = fault == core::Fault::kNone ? py::object(py::none())
                                             : py::object(fault_tuple(fault));
  return out;
}

// ---- tables ---------------------------------------------------------------

// One input of a table: not given, one text for every row, a text per row
// or a number per row (read as its text would be typed).
struct TableColumn {
  enum class Kind { kNone, kScalar, kTexts, kNumbers } kind = Kind::kNone;
  std::string scalar;
  // Views of the column's Python texts (their UTF-8, which Python keeps
  // with each) or of `owned`, the texts of its numbers.
  std::vector<std::string_view> texts;
  std::deque<std::string> owned;
  const float* numbers = nullptr;
  py::object kept;  // the Python column the views and numbers are of
};

// The figure columns of a table: each family's figure of that key, if it
// has one.
struct OutputColumn {
  std::string_view key;
  const core::Figure<core::SteelDeckFigures>* steel = nullptr;
  const core::Figure<core::CoatedDeckFigures>* coated = nullptr;
};

// The coated deck's figures are the steel deck's and its equivalent
// section, in report order: their keys in the coated table's order.
std::vector<OutputColumn> output_columns(bool steel_only) {
  std::vector<OutputColumn> columns;
  for (const auto& c : core::coated_figure_table()) {
    const auto steel = core::steel_figure_table();
    const auto s = std::find_if(steel.begin(), steel.end(),
                                [&](const auto& f) { return f.key == c.key; });
    if (s == steel.end() && steel_only) continue;
    columns.push_back(
        {c.key, s == steel.end() ? nullptr : &*s, steel_only ? nullptr : &c});
  }
  return columns;
}

struct RowError {
  std::size_t row;
  std::string code;
  std::string message;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <class Figures>
void store_figures(const core::DeckProfile& p, const Figures& f,
                   const std::vector<const core::Figure<Figures>*>& figures,
                   float* out, std::size_t rows, std::size_t row) {
  for (std::size_t j = 0; j < figures.size(); ++j) {
    const core::Figure<Figures>* figure = figures[j];
    out[j * rows + row] =
        figure != nullptr && figure->applies(p) && figure->available(f)
            ? figure->get(p, f)
            : kNaN;
  }
}

// Computes rows [first, last) of the table into `out` (the columns one
// after the other), the refused and faulted rows' errors into `errors`.
void compute_rows(const std::array<TableColumn, kInputCount>& columns,
                  const std::vector<OutputColumn>& outputs, std::size_t rows,
                  std::size_t first, std::size_t last, float* out,
                  std::vector<RowError>& errors) {
  std::vector<const core::Figure<core::SteelDeckFigures>*> steel;
  std::vector<const core::Figure<core::CoatedDeckFigures>*> coated;
  for (const OutputColumn& c : outputs) {
    steel.push_back(c.steel);
    coated.push_back(c.coated);
  }
  std::array<std::array<char, text::kShortestFloatRoom>, kInputCount> numbers{};
  DeckRequest q;
  DeckResult result;
  for (std::size_t row = first; row < last; ++row) {
    DeckTexts texts;
    for (std::size_t i = 0; i < kInputCount; ++i) {
      const TableColumn& c = columns[i];
      const Input input = static_cast<Input>(i);
      switch (c.kind) {
        case TableColumn::Kind::kNone:
          break;
        case TableColumn::Kind::kScalar:
          texts.set(input, std::string_view(c.scalar));
          break;
        case TableColumn::Kind::kTexts:
          texts.set(input, std::string_view(c.texts[row]));
          break;
        case TableColumn::Kind::kNumbers:
          texts.set(input, std::string_view(numbers[i].data(),
                                            write_number(numbers[i].data(),
                                                         c.numbers[row])));
          break;
      }
    }
    std::vector<Problem> problems = deck_io::read_deck(texts, q);
    const bool read = problems.empty();
    if (read) {
      deck_io::evaluate(q, result);
      if (std::optional<Problem> p = deck_io::result_problem(result)) {
        problems.push_back(std::move(*p));
      }
    }
    if (!problems.empty()) {
      const Problem& p = problems.front();
      std::string message(input_key(p));
      if (!message.empty()) message += ": ";
      message += p.message;
      errors.push_back({row, p.code, std::move(message)});
      // As the table's CSV row: the dimensions once they were read, no
      // other figure.
      for (std::size_t j = 0; j < outputs.size(); ++j) {
        const auto* dimension = outputs[j].steel;
        out[j * rows + row] =
            read && dimension != nullptr &&
                    dimension->group == core::FigureGroup::kDimensions
                ? dimension->get(q.profile, result.steel)
                : kNaN;
      }
      continue;
    }
    if (q.family == Family::kSteel) {
      store_figures(q.profile, result.steel, steel, out, rows, row);
    } else {
      store_figures(q.profile, result.coated, coated, out, rows, row);
    }
  }
}

// A numpy column of fixed-width texts (UCS-4, filled with NULs) as UTF-8
// views: of each distinct text's while there are few (a family, kind or
// grade column), else of each row's (names).
void read_unicode_column(const py::array& a, std::size_t rows, TableColumn& c) {
  constexpr std::size_t kFew = 64;  // distinct texts looked up
  const std::size_t width = static_cast<std::size_t>(a.itemsize()) / 4;
  const auto* chars = static_cast<const char32_t*>(a.data());
  std::unordered_map<std::u32string_view, std::string_view> seen;
  const auto utf8_of = [&](std::u32string_view text) -> std::string_view {
    std::string& utf8 = c.owned.emplace_back();
    for (const char32_t u : text) text::append_utf8(utf8, u);
    return utf8;
  };
  for (std::size_t row = 0; row < rows; ++row) {
    std::u32string_view text(chars + row * width, width);
    while (!text.empty() && text.back() == 0) text.remove_suffix(1);
    if (seen.size() >= kFew) {
      c.texts.push_back(utf8_of(text));
      continue;
    }
    auto found = seen.find(text);
    if (found == seen.end()) found = seen.emplace(text, utf8_of(text)).first;
    c.texts.push_back(found->second);
  }
}

// The table's inputs from Python: {column name: str | sequence of str |
// float32 array}; the names as the table's header takes them.
std::array<TableColumn, kInputCount> table_columns(const py::dict& data,
                                                   std::size_t rows) {
  std::vector<std::string> names;
  std::transform(
      data.begin(), data.end(), std::back_inserter(names),
      [](const auto& item) { return std::string(py::str(item.first)); });
  table::TableHeader header;
  if (std::optional<std::string> problem =
          table::read_header(names, table::HeaderRules{}, header)) {
    throw py::value_error(*problem);
  }
  // The span check of a table's rows is deckprop table's; here it would be
  // left out without a word.
  const std::size_t checked[] = {header.slab_field, header.span_field};
  const auto* const field =
      std::find_if(std::begin(checked), std::end(checked),
                   [](std::size_t f) { return f != table::kNoField; });
  if (field != std::end(checked)) {
    throw py::value_error(
        names[*field] +
        ": the span check is not computed by table(); use check() or "
        "span_table() for a deck, or deckprop table --slab");
  }
  std::array<TableColumn, kInputCount> columns;
  for (std::size_t i = 0; i < kInputCount; ++i) {
    if (header.field_of[i] == table::kNoField) continue;
    const py::handle value = data[py::str(names[header.field_of[i]])];
    TableColumn& c = columns[i];
    const std::string_view key = deck_io::input_spec(static_cast<Input>(i)).key;
    const auto not_a_column = [&] {
      return py::value_error(std::string(key) + ": not a column of " +
                             std::to_string(rows) + " rows");
    };
    if (py::isinstance<py::str>(value)) {
      c.kind = TableColumn::Kind::kScalar;
      c.scalar = value.cast<std::string>();
      continue;
    }
    const auto a = py::reinterpret_borrow<py::array>(value);
    if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != rows ||
        !(a.flags() & py::array::c_style)) {
      throw not_a_column();
    }
    c.kept = a;
    if (a.dtype().is(py::dtype::of<float>())) {
      c.kind = TableColumn::Kind::kNumbers;
      c.numbers = static_cast<const float*>(a.data());
      continue;
    }
    c.kind = TableColumn::Kind::kTexts;
    c.texts.reserve(rows);
    if (a.dtype().kind() == 'U') {
      read_unicode_column(a, rows, c);
      continue;
    }
    if (a.dtype().kind() != 'O') throw not_a_column();
    const bool dimension =
        deck_io::input_spec(static_cast<Input>(i)).dimension.has_value();
    PyObject* const* items = static_cast<PyObject* const*>(a.data());
    for (std::size_t row = 0; row < rows; ++row) {
      PyObject* item = items[row];
      if (PyUnicode_Check(item)) {
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(item, &size);
        if (utf8 == nullptr) throw py::error_already_set();
        c.texts.emplace_back(utf8, static_cast<std::size_t>(size));
      } else if (item == Py_None || (!dimension && PyFloat_Check(item) &&
                                     std::isnan(PyFloat_AS_DOUBLE(item)))) {
        c.texts.emplace_back();  // not given (pandas' missing text: NaN)
      } else if (PyBool_Check(item)) {
        throw py::type_error(std::string(key) + ": a bool is not a dimension");
      } else if (dimension && PyNumber_Check(item)) {
        const double number =
            py::reinterpret_borrow<py::object>(item).cast<double>();
        c.texts.emplace_back(c.owned.emplace_back(number_text(number)));
      } else {
        throw py::type_error(
            std::string(key) + ": expected " +
            (dimension ? "a number or " : "") + "a str, not " +
            std::string(py::str(py::type::handle_of(item).attr("__name__"))));
      }
    }
  }
  return columns;
}

// The table: (the figures' keys, a float32 array of shape (keys, rows),
// [(row, code, message)] of the rows without figures, in row order).
py::tuple run_table(const py::dict& data, std::size_t rows, bool steel_only,
                    std::size_t threads) {
  const std::array<TableColumn, kInputCount> columns =
      table_columns(data, rows);
  const std::vector<OutputColumn> outputs = output_columns(steel_only);
  py::array_t<float> figures({static_cast<py::ssize_t>(outputs.size()),
                              static_cast<py::ssize_t>(rows)});
  float* out = figures.mutable_data();
  std::vector<RowError> errors;
  {
    py::gil_scoped_release release;
    constexpr std::size_t kBlock = 2048;  // rows a thread takes at a time
    const std::size_t blocks = (rows + kBlock - 1) / kBlock;
    threads =
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(blocks, 1));
    std::atomic<std::size_t> next{0};
    std::mutex errors_mutex;
    const auto work = [&] {
      std::vector<RowError> found;
      for (std::size_t b = next++; b < blocks; b = next++) {
        compute_rows(columns, outputs, rows, b * kBlock,
                     std::min(rows, (b + 1) * kBlock), out, found);
      }
      const std::lock_guard<std::mutex> lock(errors_mutex);
      std::move(found.begin(), found.end(), std::back_inserter(errors));
    };
    std::vector<std::thread> pool;
    for (std::size_t i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    std::sort(
        errors.begin(), errors.end(),
        [](const RowError& a, const RowError& b) { return a.row < b.row; });
  }
  py::list keys;
  for (const OutputColumn& c : outputs) keys.append(c.key);
  py::list listed;
  for (const RowError& e : errors) {
    listed.append(py::make_tuple(e.row, e.code, e.message));
  }
  return py::make_tuple(keys, figures, listed);
}

// Every figure of a family's table: (key, name, label, unit, group,
// column, keys_only, top_fibre).
template <class Figures>
py::list figure_descriptions() {
  py::list out;
  for (const core::Figure<Figures>& f : core::figure_table<Figures>()) {
    out.append(
        py::make_tuple(f.key, f.name, f.label, f.unit, core::group_key(f.group),
                       core::column_key(f.column), f.keys_only, f.extra));
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(_deckprop, m) {
  m.doc() = "deckprop's core: decks read, evaluated and drawn.";
  m.attr("version") = DECKPROP_VERSION;
  std::vector<std::string> keys;
  std::transform(deck_io::deck_inputs().begin(), deck_io::deck_inputs().end(),
                 std::back_inserter(keys), [](const deck_io::InputSpec& in) {
                   return std::string(in.key);
                 });
  m.attr("input_keys") = keys;
  m.def("number_text", &number_text,
        "A number as its text would be typed: the nearest float's shortest "
        "text.");
  m.def("evaluate", &evaluate_texts, "One deck's texts read and evaluated.");
  m.def("draw", &draw_texts, py::arg("texts"), py::arg("sheet"),
        "One deck's drawing (SVG).");
  std::vector<std::string> check_keys;
  std::transform(
      deck_io::check_inputs().begin(), deck_io::check_inputs().end(),
      std::back_inserter(check_keys),
      [](const deck_io::CheckInputSpec& in) { return std::string(in.key); });
  m.attr("check_keys") = check_keys;
  m.def("check", &check_texts, py::arg("texts"), py::arg("check"),
        "One deck's span check.");
  m.def("span_table", &span_table_texts, py::arg("texts"), py::arg("check"),
        py::arg("sweep"), py::arg("slabs"), py::arg("supports"),
        "One deck's span table: the longest span of each slab and support "
        "condition.");
  m.attr("max_slabs") = table::kMaxThicknesses;
  m.attr("span_step_mm") = core::kSpanStep_mm;
  m.def("table", &run_table, py::arg("data"), py::arg("rows"),
        py::arg("steel_only"), py::arg("threads"),
        "A table of decks computed on threads without the GIL.");
  m.def("figure_table", [](const std::string& family) {
    if (family == "steel") return figure_descriptions<core::SteelDeckFigures>();
    return figure_descriptions<core::CoatedDeckFigures>();
  });
  m.def("column_input", [](const std::string& name) -> py::object {
    const std::optional<Input> input = table::column_input(name);
    if (!input) return py::none();
    return py::str(std::string(deck_io::input_spec(*input).key));
  });
  m.def("grades", [] {
    const std::vector<std::string_view> codes = core::grade_codes();
    std::vector<std::pair<std::string, float>> out;
    std::transform(codes.begin(), codes.end(), std::back_inserter(out),
                   [](std::string_view code) {
                     return std::pair(std::string(code),
                                      core::grade_allowance(code).Teq);
                   });
    return out;
  });
}
