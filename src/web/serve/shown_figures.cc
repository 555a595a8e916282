/*
 * Builds the JSON in which the page lists a deck's figures, and the names its downloads are saved
 * under. shown_figures_json puts download_name's result first, then hands append_figures the steel
 * or the coated results, as the request's family says. append_figures walks the figure table of
 * that result type and writes one object for each figure it keeps, joining the table's entry, the
 * value in the report's field and the glossary's words. attachment stands apart: it turns a
 * finished file name into a header value.
 */
#include "web/serve/shown_figures.h"

#include <algorithm>
#include <string_view>

#include "core/figure_table.h"
#include "deck_io/figure_output.h"
#include "render/draw/report_text.h"
#include "text/figure_label.h"
#include "text/glossary.h"
#include "text/labels_report.h"
#include "text/shortest_float.h"

namespace serve {
namespace {

// The glossary's entry that explains the figure `name`, or none.
const text::GlossaryEntry* meaning_of(std::string_view name) {
  // An entry's `figures` lists names parted by single blanks, and whole names are compared, so
  // "ZX" does not find an entry that lists only "ZXE". The first entry that matches wins.
  for (const text::GlossaryEntry& e : text::glossary()) {
    std::string_view rest = e.figures;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      if (rest.substr(0, blank) == name) return &e;
      // For "IX IXE" the first turn compares "IX" and leaves "IXE"; the next finds no blank,
      // compares all that is left and ends the loop.
      rest = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
    }
  }
  return nullptr;
}

// The report's text with its leading zero: ".85120" -> "0.85120".
std::string with_zero(std::string s) {
  if (s.starts_with('.')) return "0" + s;
  if (s.starts_with("-.")) return "-0" + s.substr(1);
  return s;
}

template <class Figures>
void append_figures(std::string& out, const deck_io::DeckRequest& request,
                    const Figures& f) {
  bool first = true;
  for (const core::Figure<Figures>& g : core::figure_table<Figures>()) {
    if (!g.applies(request.profile)) continue;
    // Dimensions come from the request, so they are listed without asking whether the evaluation
    // reached them. They are also read with get rather than value, and their path starts at
    // "input.".
    const bool typed = g.group == core::FigureGroup::kDimensions;
    if (!typed && !g.available(f)) continue;
    const float v =
        typed ? g.get(request.profile, f) : g.value(request.profile, f);
    std::string path;
    if (typed) {
      path = "input.";
    } else {
      // Technical data lies one level deeper in the path than the other groups. A group without
      // columns goes straight from its key to the figure's.
      if (core::is_technical_data(g.group)) path = "technical_data.";
      path += std::string(core::group_key(g.group)) + ".";
      if (g.column != core::SectionColumn::kNone) {
        path += std::string(core::column_key(g.column)) + ".";
      }
    }
    path += g.key;
    const text::GlossaryEntry* m = meaning_of(g.name);
    // The comma goes before each object but the first, so skipped figures never leave a stray one.
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += "{\"name\": " + deck_io::json_string(g.name) + ", \"label\": " +
           deck_io::json_string(text::report_label(g.name, g.label)) +
           ", \"unit\": " + deck_io::json_string(g.unit) +
           ", \"group\": " + deck_io::json_string(core::group_key(g.group)) +
           ", \"column\": " + deck_io::json_string(core::column_key(g.column)) +
           ", \"path\": " + deck_io::json_string(path) + ", \"text\": " +
           deck_io::json_string(with_zero(
               draw::field_text(v, g.field.width, g.field.decimals))) +
           ", \"value\": ";
    text::append_shortest(out, v);
    out += ", \"meaning_ja\": " +
           deck_io::json_string(m != nullptr ? m->japanese : "") +
           ", \"meaning_en\": " +
           deck_io::json_string(m != nullptr ? m->english : "") + "}";
  }
}

}  // namespace

std::string download_name(const deck_io::DeckRequest& request) {
  std::string name;
  for (const char c : request.shown_name) {
    // Where char is signed, a UTF-8 byte would be negative and pass for a control; as unsigned it
    // is 0x80 or more and is kept.
    const auto b = static_cast<unsigned char>(c);
    const bool unfit =
        b < 0x20 || b == 0x7F ||
        std::string_view("/\\:*?\"<>| ").find(c) != std::string_view::npos;
    name += unfit ? '_' : c;
  }
  // This comes before the thickness is added, while an empty name can still be told: "deck_t1.2".
  if (name.empty()) name = "deck";
  name += "_t";
  text::append_shortest(name, request.profile.t);
  return name;
}

// For "標.csv" the plain name is "_.csv" and the encoded one "%E6%A8%99.csv". Quotes and
// backslashes are not plain, so none can end the quoted name early.
std::string attachment(const std::string& file) {
  std::string ascii, encoded;
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : file) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
                       (b >= 'a' && b <= 'z') || c == '.' || c == '_' ||
                       c == '-';
    // One "_" for each character that is not ASCII: its bytes but the first
    // continue it.
    if (plain) {
      ascii += c;
    } else if (b < 0x80 || b >= 0xC0) {
      ascii += '_';
    }
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[b >> 4];
      encoded += kHex[b & 15];
    }
  }
  return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

std::string shown_figures_json(const deck_io::DeckRequest& request,
                               const deck_io::DeckResult& result) {
  std::string out =
      "{\"file_name\": " + deck_io::json_string(download_name(request)) +
      ", \"figures\": [";
  if (request.family == deck_io::Family::kSteel) {
    append_figures(out, request, result.steel);
  } else {
    append_figures(out, request, result.coated);
  }
  out += "\n]}\n";
  return out;
}

}  // namespace serve
