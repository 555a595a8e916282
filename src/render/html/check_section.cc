/*
 * Turns span check results into HTML sections, returned as strings for the report page to insert.
 * One function shows a single check as tables of labelled lines, the other a grid of longest
 * spans; both take their input lines from text::check_lines and end with the same notes. They
 * compute no figures themselves, and a fault is printed in place or above the tables and does not
 * stop the section.
 */
#include "render/html/check_section.h"

#include <string_view>

#include "render/draw/report_text.h"
#include "render/draw/svg_writer.h"
#include "text/check_lines.h"
#include "text/check_words.h"
#include "text/shortest_float.h"

namespace html {
namespace {

using draw::xml_escape;

// The formulas and what the limits are, as every check's section ends.
void append_notes(std::string& out, bool all_supports,
                  const core::SpanCheckInputs& in) {
  out += "<ul class=\"formulas\">\n";
  for (const std::string_view line : text::check_formulas()) {
    out += "<li>" + xml_escape(line) + "</li>\n";
  }
  for (const core::Supports s :
       {core::Supports::kOne, core::Supports::kTwo, core::Supports::kThree}) {
    // A single check lists the formulas of its own support condition only; a span table has
    // columns for several, so it asks for them all and in.supports is not read.
    if (!all_supports && s != in.supports) continue;
    out += "<li>" + xml_escape(text::supports_words(s)) + ": " +
           xml_escape(text::supports_formulas(s)) + "</li>\n";
  }
  out += "</ul>\n<p class=\"note\">" + xml_escape(text::kBothFibres) + " " +
         xml_escape(text::kLimitsAreTheEngineers) + "</p>\n";
}

}  // namespace

// Both pointers in `check` must be set, as they are followed without a test.
std::string check_section_html(const CheckReport& check) {
  const core::SpanCheckResult& r = *check.result;
  std::string out =
      "<section class=\"check\">\n<h2>Span check of the deck as formwork "
      "<span class=\"jp\">（型枠としての検討）</span></h2>\n";
  if (r.fault != core::Fault::kNone) {
    out += "<p class=\"fault\">" +
           xml_escape("The check faults: " + draw::fault_text(r.fault)) +
           "</p>\n";
  }
  // Holds the group of the table now open, empty while there is none. A change of group closes one
  // table and opens the next, so check_lines must keep a group's lines together and give each a
  // group that is not empty; a group that came back later would start a second table of the same
  // class.
  std::string_view group;
  for (const text::CheckLine& l : text::check_lines(*check.inputs, r)) {
    if (l.group != group) {
      if (!group.empty()) out += "</table>\n";
      group = l.group;
      out += "<table class=\"check-" + std::string(group) + "\">\n";
    }
    // Matched by the label's exact text: if check_lines renames it, the row still prints but loses
    // its data-verdict attribute.
    const bool verdict = l.label == "verdict";
    out += "<tr><th>" + xml_escape(l.label) + "</th><td class=\"value\"" +
           (verdict ? " data-verdict=\"" + l.value + "\"" : std::string()) +
           ">" + xml_escape(l.value) + "</td><td>" +
           (l.unit.empty() ? "" : "(" + xml_escape(l.unit) + ")") +
           "</td></tr>\n";
  }
  if (!group.empty()) out += "</table>\n";
  append_notes(out, false, *check.inputs);
  out += "</section>\n";
  return out;
}

std::string span_table_section_html(const SpanTableReport& t) {
  std::string out =
      "<section class=\"check\">\n<h2>Longest spans of the deck as formwork "
      "<span class=\"jp\">（許容スパン表）</span></h2>\n";
  // check_lines wants a result, but a table has one per cell. This blank one stands in, and the
  // loop keeps only the "inputs" lines, so nothing of it is shown as a result.
  core::SpanCheckResult none;
  none.fault = core::Fault::kNone;
  out += "<table class=\"check-inputs\">\n";
  for (const text::CheckLine& l : text::check_lines(*t.inputs, none)) {
    // These labels are left out by exact text, so a change of wording in check_lines would bring
    // the row back. Slab and supports vary over the table, and the span is what its cells give.
    if (l.group != "inputs" || l.label == "slab above the deck" ||
        l.label == "span" || l.label == "supports" || l.label == "beam table")
      continue;
    out += "<tr><th>" + xml_escape(l.label) + "</th><td>" +
           xml_escape(l.value) + "</td><td>" +
           (l.unit.empty() ? "" : "(" + xml_escape(l.unit) + ")") +
           "</td></tr>\n";
  }
  out += "</table>\n<table class=\"span-table\">\n<tr><th>slab (mm)</th>";
  for (const core::Supports s : t.supports) {
    out += "<th>" + xml_escape(text::supports_words(s)) + " (mm)</th>";
  }
  out += "</tr>\n";
  for (std::size_t i = 0; i < t.slabs_mm.size(); ++i) {
    out += "<tr><th>" + text::shortest_text(t.slabs_mm[i]) + "</th>";
    for (std::size_t j = 0; j < t.supports.size(); ++j) {
      // `longest` needs a row for each slab and, in it, an entry for each support condition; the
      // indices are not checked. Two slabs and three conditions give two rows of three results,
      // [1][2] being the second slab under the third condition.
      const core::SpanCheckResult& r = (*t.longest)[i][j];
      if (r.fault != core::Fault::kNone) {
        out += "<td class=\"fault\">" + xml_escape(draw::fault_text(r.fault)) +
               "</td>";
        // A fault fills its own cell only, so the row keeps its number of columns and the other
        // cells still show their spans.
        continue;
      }
      // The cell shows the span with the short key of the limit that governs it; the limit's full
      // words are in the title.
      out += "<td class=\"value\" title=\"" +
             xml_escape(text::limit_words(r.longest_by)) + "\">" +
             text::shortest_text(r.longest_span_mm) + " <small>" +
             xml_escape(text::limit_key(r.longest_by)) + "</small></td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
  append_notes(out, true, *t.inputs);
  out += "</section>\n";
  return out;
}

}  // namespace html
