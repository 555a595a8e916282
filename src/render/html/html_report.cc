#include "render/html/html_report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "core/figure_table.h"
#include "render/draw/deck_drawing.h"
#include "render/draw/report_text.h"
#include "render/draw/svg_writer.h"
#include "text/encoding.h"
#include "text/figure_label.h"
#include "text/glossary.h"
#include "text/labels_report.h"

namespace html {
namespace {

using core::FigureGroup;
using core::SectionColumn;
using draw::xml_escape;

// The report's headings, as each family's report prints them, from the
// words the legacy report writers print too (text/labels_report.h); the two
// families spell a few differently (the coated deck's per-pitch heading
// ends in an ASCII colon, its 50t column heading has a full-width
// lower-case t), and these follow them.
// (cppcheck does not see the members read through a reference.)
struct Headings {
  // cppcheck-suppress unusedStructMember
  std::string_view title;
  // cppcheck-suppress unusedStructMember
  std::string_view family;  // for the page's title
  // cppcheck-suppress unusedStructMember
  std::string_view per_pitch;
  // cppcheck-suppress unusedStructMember
  std::string_view per_sheet;
  // cppcheck-suppress unusedStructMember
  std::string_view per_metre;
  // cppcheck-suppress unusedStructMember
  std::string_view full;
  // cppcheck-suppress unusedStructMember
  std::string_view effective;
};
constexpr Headings kSteel{
    DECKPROP_STEEL_REPORT_TITLE, "steel deck",
    DECKPROP_HEADING_PER_PITCH,  DECKPROP_HEADING_PER_SHEET,
    DECKPROP_HEADING_PER_METRE,  DECKPROP_HEADING_FULL_SECTION,
    DECKPROP_HEADING_50T};
constexpr Headings kCoated{
    DECKPROP_COATED_REPORT_TITLE,      "coated deck",
    DECKPROP_COATED_HEADING_PER_PITCH, DECKPROP_HEADING_PER_SHEET,
    DECKPROP_HEADING_PER_METRE,        DECKPROP_HEADING_FULL_SECTION,
    DECKPROP_COATED_HEADING_50T};
constexpr std::string_view kDeckName = DECKPROP_HEADING_NAME;
constexpr std::string_view kDimensions = DECKPROP_HEADING_DIMENSIONS;
constexpr std::string_view kTechnicalData = DECKPROP_HEADING_TECHNICAL_DATA;
constexpr std::string_view kGroove = DECKPROP_HEADING_GROOVES;

// The report's unit text: a ratio is "SYOUSU" (decimal), as it prints.
std::string_view unit_of(std::string_view unit) {
  return unit.empty() ? "SYOUSU" : unit;
}

constexpr std::string_view kStyle = R"(
:root { --ink: #202020; --rule: #b0b0b0; }
body { font-family: 'Noto Sans CJK JP', 'Noto Sans JP', 'Source Han Sans JP',
       'IPAexGothic', 'IPAGothic', 'Hiragino Sans', 'Yu Gothic', Meiryo,
       'DejaVu Sans', sans-serif;
       color: var(--ink); margin: 12mm; font-size: 10pt; }
h1 { font-size: 14pt; margin: 0 0 1mm 0; font-weight: 700; }
h2 { font-size: 11pt; margin: 3mm 0 1mm 0; font-weight: 700; }
.program { color: #606060; font-size: 9pt; margin: 0 0 3mm 0; }
table { border-collapse: collapse; margin: 0 0 2mm 0; }
th, td { border-bottom: 0.2mm solid var(--rule); padding: 0.5mm 2mm;
         text-align: left; white-space: nowrap; }
td.value { text-align: right; font-family: 'DejaVu Sans Mono', monospace; }
th { font-weight: 700; }
.drawing svg { display: block; }
.title-block { width: 100%; border: 0.4mm solid var(--ink); }
.title-block td { width: 50%; }
.glossary table { width: 100%; table-layout: fixed; }
.glossary td, .glossary th { white-space: normal; font-size: 7.5pt;
  line-height: 1.2; padding: 0.3mm 1mm; }
.glossary col.symbol { width: 20mm; }
.glossary col.unit { width: 15mm; }
.glossary col.ja { width: 72mm; }
.pair { display: flex; flex-wrap: wrap; column-gap: 8mm; }
.fault { color: #b00000; font-weight: 700; }
section { break-inside: avoid; }
.technical, .properties { break-before: page; }
.glossary { break-inside: auto; }
footer { margin-top: 4mm; color: #606060; font-size: 8pt; }
@page { size: A4 portrait; margin: 14mm 12mm;
  @bottom-right { content: counter(page) " / " counter(pages); font-size: 8pt; }
  @bottom-left { content: "deckprop )" DECKPROP_VERSION R"("; font-size: 8pt; }
}
@media print { body { margin: 0; } }
)";

// A text as a CSS string's contents: quotes, backslashes, control
// characters and markup characters as escapes ("R&D" -> "R\26 D").
std::string css_string(std::string_view s) {
  std::string out;
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' ||
        c == '\'') {
      constexpr char kHex[] = "0123456789abcdef";
      const auto b = static_cast<unsigned char>(c);
      out += '\\';
      out += kHex[b >> 4];
      out += kHex[b & 15];
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Writes the page piece by piece.
class Page {
 public:
  explicit Page(std::string& out) : out_(out) {}
  Page& raw(std::string_view s) {
    out_ += s;
    return *this;
  }
  Page& text(std::string_view s) {
    out_ += xml_escape(s);
    return *this;
  }

 private:
  std::string& out_;
};

template <class Figures>
class Report {
 public:
  Report(const core::DeckProfile& p, const Figures& f, const Headings& h,
         std::span<const ExtraFigure> extra, const SheetInfo& sheet)
      : p_(p),
        f_(f),
        h_(h),
        sheet_(sheet),
        extra_(extra.begin(), extra.end()),
        page_(out_) {
    // The figures the report does not print (the top fibre's moduli, once
    // found) stand beside the report's figure they pair with: ZX_top
    // beside ZX.
    constexpr std::string_view kTop = "_top";
    for (const core::Figure<Figures>& g : core::figure_table<Figures>()) {
      if (!g.extra || !g.available(f_) || !g.name.ends_with(kTop)) continue;
      extra_.push_back({g.name, g.unit, g.get(p_, f_), g.field.width,
                        g.field.decimals,
                        g.name.substr(0, g.name.size() - kTop.size())});
    }
  }

  std::string write(const std::string& drawing, bool coated,
                    const CheckReport* check = nullptr,
                    const SpanTableReport* span_table = nullptr) {
    const std::string name = trimmed(p_.name);
    page_.raw("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n")
        .raw("<meta charset=\"utf-8\">\n<title>")
        .text(std::string(h_.family) + " " +
              std::string(core::as_text(p_.kind)) +
              (name.empty() ? "" : " " + name) + " - deckprop")
        .raw("</title>\n<style>")
        .raw(kStyle)
        // The deck named on every printed page.
        .raw("@page { @top-left { content: \"")
        .raw(css_string(deck_line(name)))
        .raw("\"; font-size: 8pt; } }\n")
        .raw("</style>\n</head>\n<body>\n");
    page_.raw("<header>\n<h1 class=\"jp\">").text(h_.title).raw("</h1>\n");
    page_.raw("<p class=\"program\">deckprop " DECKPROP_VERSION "</p>\n");
    title_block(name);
    page_.raw("</header>\n");

    page_.raw("<section class=\"input\">\n<h2 class=\"jp\">")
        .text(kDeckName)
        .raw("</h2>\n<table><tr><th>NAME</th><td>")
        .text(name.empty() ? "-" : name)
        .raw("</td><th>KIND</th><td>")
        .text(core::as_text(p_.kind))
        .raw("</td>");
    if (coated) {
      page_.raw("<th>GRADE</th><td>").text(trimmed(p_.grade)).raw("</td>");
    }
    page_.raw("</tr></table>\n<h2 class=\"jp\">")
        .text(kDimensions)
        .raw("</h2>\n");
    row_table(FigureGroup::kDimensions, true);
    if (coated) row_table(FigureGroup::kEquivalentSection, true);
    page_.raw("</section>\n");

    if (!f_.ok()) {
      page_.raw("<p class=\"fault\" lang=\"ja\">")
          .text("計算は浮動小数点の例外で止まりました: " +
                draw::fault_text(f_.fault) +
                "。それ以降の数値は求められず、図は描かれません。")
          .raw("</p>\n<p class=\"fault\" lang=\"en\">")
          .text("The computation faults: " + draw::fault_text(f_.fault) +
                "; the figures after it are not found, and nothing is drawn.")
          .raw("</p>\n");
    }
    if (!drawing.empty()) {
      page_.raw("<section class=\"drawing\">\n");
      // The drawing's own XML declaration has no place inside the page.
      const std::size_t svg = drawing.find("<svg");
      page_.raw(std::string_view(drawing).substr(svg));
      page_.raw("</section>\n");
    }
    // The section properties on a page of their own, after the drawing.
    if (f_.reached(core::Stage::kSection)) {
      page_.raw("<div class=\"properties\">\n");
      column_table(FigureGroup::kPerPitch, h_.per_pitch);
      // Per sheet and per metre side by side: two records each.
      page_.raw("<div class=\"pair\">\n");
      column_table(FigureGroup::kPerSheet, h_.per_sheet);
      column_table(FigureGroup::kPerMetre, h_.per_metre);
      page_.raw("</div>\n");
      if (!extra_.empty()) extra_table();
      glossary_table();
      page_.raw("</div>\n");
    }

    // The technical data on a page of their own, when there are any: a
    // deck that faults early prints no empty page.
    const std::size_t before = out_.size();
    page_.raw("<section class=\"technical\">\n<h2 class=\"jp\">")
        .text(kTechnicalData)
        .raw("</h2>\n");
    const std::size_t tables = out_.size();
    row_table(FigureGroup::kAngles);
    row_table(FigureGroup::kTrigonometry);
    row_table(FigureGroup::kWorkingWidth);
    row_table(FigureGroup::kKeysSheetWidth);
    row_table(FigureGroup::kSheetWidth);
    if (f_.reached(core::Stage::kGrooveSection)) {
      page_.raw("<h2 class=\"jp\">").text(kGroove).raw("</h2>\n");
      row_table(FigureGroup::kGrooves);
    }
    if (out_.size() == tables) {
      out_.resize(before);
    } else {
      page_.raw("</section>\n");
    }
    // The span check's sections, when given.
    if (check != nullptr) page_.raw(check_section_html(*check));
    if (span_table != nullptr) page_.raw(span_table_section_html(*span_table));
    page_
        .raw("<footer>deckprop " DECKPROP_VERSION
             ": figures rounded as the report prints them.</footer>\n")
        .raw("</body>\n</html>\n");
    return std::move(out_);
  }

 private:
  // "steel deck DECK SD-75": the deck as every page names it.
  std::string deck_line(const std::string& name) const {
    return std::string(h_.family) + " " + std::string(core::as_text(p_.kind)) +
           (name.empty() ? "" : " " + name);
  }

  // The block a checker signs: project, deck, author, checker, date and
  // the program's version; what was not given is left blank to fill in.
  void title_block(const std::string& name) {
    const std::string deck = deck_line(name);
    const std::string_view rows[][3] = {
        {"工事名", "PROJECT", sheet_.project},
        {"デッキ", "DECK", deck},
        {"作成", "AUTHOR", sheet_.author},
        {"照査", "CHECKER", sheet_.checker},
        {"日付", "DATE", sheet_.date},
        {"版", "VERSION", "deckprop " DECKPROP_VERSION},
    };
    // Two to a row: project and deck, author and checker, date and version.
    page_.raw("<table class=\"title-block\">\n");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const auto& r = rows[i];
      page_.raw(i % 2 == 0 ? "<tr><th>" : "<th>")
          .text(r[0])
          .raw(" ")
          .text(r[1])
          .raw("</th><td data-title=\"")
          .text(r[1])
          .raw("\">")
          .text(r[2])
          .raw(i % 2 == 0 ? "</td>" : "</td></tr>\n");
    }
    page_.raw("</table>\n");
  }

  // The symbols explained, Japanese and English.
  void glossary_table() {
    page_.raw(
        "<section class=\"glossary\">\n<h2 class=\"jp\">記号 SYMBOLS</h2>\n"
        "<table>\n<colgroup><col class=\"symbol\"><col class=\"unit\">"
        "<col class=\"ja\"><col></colgroup>\n");
    for (const text::GlossaryEntry& e : text::glossary()) {
      page_.raw("<tr><th>")
          .text(e.symbol)
          .raw("</th><td>")
          .text(e.unit)
          .raw("</td><td lang=\"ja\">")
          .text(e.japanese)
          .raw("</td><td lang=\"en\">")
          .text(e.english)
          .raw("</td></tr>\n");
    }
    page_.raw("</table>\n</section>\n");
  }

  static std::string trimmed(std::span<const char> cp932) {
    std::string_view s(cp932.data(), cp932.size());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) {
      s.remove_suffix(1);
    }
    return text::cp932_to_utf8(s);
  }

  std::string value(const core::Figure<Figures>& g) const {
    return draw::field_text(g.value(p_, f_), g.field.width, g.field.decimals);
  }

  // The group's figures, one a row: label, value, unit; or, `across`, one
  // a column, the labels over the values.  Figures whose step was not
  // reached are left out, as the report leaves them out; the dimensions are
  // as typed, whatever the computation made of them.
  void row_table(FigureGroup group, bool across = false) {
    const bool typed = group == FigureGroup::kDimensions;
    std::string labels, values, rows;
    for (const core::Figure<Figures>& g : core::figure_table<Figures>()) {
      if (g.group != group || !g.applies(p_) || g.extra) continue;
      if (!typed && !f_.reached(g.stage)) continue;
      const std::string label = xml_escape(text::report_label(g.name, g.label));
      const std::string unit = "(" + xml_escape(unit_of(g.unit)) + ")";
      const std::string cell =
          "<td class=\"value\" data-figure=\"" + std::string(g.name) + "\">" +
          (typed ? draw::field_text(g.get(p_, f_), g.field.width,
                                    g.field.decimals)
                 : value(g)) +
          "</td>";
      labels.append("<th>").append(label).append(" ").append(unit);
      labels.append("</th>");
      values += cell;
      rows.append("<tr><th>").append(label).append("</th>").append(cell);
      rows.append("<td>").append(unit).append("</td></tr>\n");
    }
    if (rows.empty()) return;
    page_.raw("<table>\n");
    if (across) {
      page_.raw("<tr>")
          .raw(labels)
          .raw("</tr>\n<tr>")
          .raw(values)
          .raw("</tr>\n");
    } else {
      page_.raw(rows);
    }
    page_.raw("</table>\n");
  }

  // A section property group in the report's two columns, full section and
  // 50t section, pairing the i-th figure of one with the i-th of the other.
  void column_table(FigureGroup group, std::string_view heading) {
    std::vector<const core::Figure<Figures>*> full, effective;
    for (const core::Figure<Figures>& g : core::figure_table<Figures>()) {
      if (g.group != group || g.extra) continue;
      (g.column == SectionColumn::kFull ? full : effective).push_back(&g);
    }
    page_.raw("<section>\n<h2 class=\"jp\">").text(heading).raw("</h2>\n");
    page_.raw("<table>\n<tr><th></th><th class=\"jp\" colspan=\"2\">")
        .text(h_.full)
        .raw("</th><th class=\"jp\" colspan=\"2\">")
        .text(h_.effective)
        .raw("</th><th></th></tr>\n");
    for (std::size_t i = 0; i < full.size() && i < effective.size(); ++i) {
      const auto& a = *full[i];
      const auto& b = *effective[i];
      page_.raw("<tr><td></td><th>")
          .text(a.label)
          .raw("</th><td class=\"value\" data-figure=\"")
          .raw(a.name)
          .raw("\">")
          .raw(value(a))
          .raw("</td><th>")
          .text(b.label)
          .raw("</th><td class=\"value\" data-figure=\"")
          .raw(b.name)
          .raw("\">")
          .raw(value(b))
          .raw("</td><td>(")
          .text(a.unit)
          .raw(")</td>");
      for (const ExtraFigure& e : extra_) {
        if (e.beside.empty() || (e.beside != a.name && e.beside != b.name)) {
          continue;
        }
        page_.raw("<th>")
            .text(e.label)
            .raw("</th><td class=\"value\" data-extra=\"")
            .text(e.label)
            .raw("\">")
            .raw(draw::field_text(e.value, e.width, e.decimals))
            .raw("</td>");
      }
      page_.raw("</tr>\n");
    }
    page_.raw("</table>\n</section>\n");
  }

  // The extra figures shown beside none of the report's.
  void extra_table() {
    std::vector<const ExtraFigure*> rest;
    for (const ExtraFigure& e : extra_) {
      if (e.beside.empty()) rest.push_back(&e);
    }
    if (rest.empty()) return;
    page_.raw("<section>\n<table>\n");
    for (const ExtraFigure* const p : rest) {
      const ExtraFigure& e = *p;
      page_.raw("<tr><th>")
          .text(e.label)
          .raw("</th><td class=\"value\">")
          .raw(draw::field_text(e.value, e.width, e.decimals))
          .raw("</td><td>(")
          .text(e.unit)
          .raw(")</td></tr>\n");
    }
    page_.raw("</table>\n</section>\n");
  }

  const core::DeckProfile& p_;
  const Figures& f_;
  const Headings& h_;
  const SheetInfo& sheet_;
  std::vector<ExtraFigure> extra_;
  std::string out_;
  Page page_;
};

}  // namespace

std::string write_html_report(const core::DeckProfile& p,
                              const core::SteelDeckFigures& f,
                              std::span<const ExtraFigure> extra,
                              const CheckReport* check,
                              const SpanTableReport* span_table,
                              const SheetInfo& sheet) {
  const draw::Drawing d =
      draw::draw_steel_deck(p, f, draw::View::kPitch, {sheet.date});
  return Report<core::SteelDeckFigures>(p, f, kSteel, extra, sheet)
      .write(d.svg, false, check, span_table);
}

std::string write_html_report(const core::DeckProfile& p,
                              const core::CoatedDeckFigures& f,
                              std::span<const ExtraFigure> extra,
                              const CheckReport* check,
                              const SpanTableReport* span_table,
                              const SheetInfo& sheet) {
  const draw::Drawing d =
      draw::draw_coated_deck(p, f, draw::View::kPitch, {sheet.date});
  return Report<core::CoatedDeckFigures>(p, f, kCoated, extra, sheet)
      .write(d.svg, true, check, span_table);
}

}  // namespace html
