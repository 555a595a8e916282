// The report of one deck as a single self-contained HTML page: the drawing
// inline, the figures as the report's tables (its labels, units, Fw.d
// rounding and Japanese headings), the dimensions as typed, the program's
// name and version, and a style sheet that prints it on A4 as the report's
// two pages.
#ifndef DECKPROP_RENDER_HTML_HTML_REPORT_H_
#define DECKPROP_RENDER_HTML_HTML_REPORT_H_

#include <span>
#include <string>
#include <string_view>

#include "core/coated_section.h"
#include "core/deck_profile.h"
#include "core/steel_section.h"
#include "render/html/check_section.h"

namespace html {

// A figure the report does not print: the command line's top-fibre
// moduli, say.  Shown in the row of the report's figure `beside` (a name of
// the figure table: "ZX", "ZXSE"), or, without one, in a table after the
// per-metre one.
struct ExtraFigure {
  std::string_view label;  // "ZX_top"
  std::string_view unit;   // "cm3"
  float value;
  int width, decimals;  // its Fw.d field
  std::string_view beside{};
};

// What the sheet's title block says besides the deck: as given, "" for a
// blank to fill in by hand (the date: the front-end gives today's).
struct SheetInfo {
  std::string_view project, author, checker, date;
};

// The page for the steel deck p with its figures f (a faulted evaluation
// shows the figures found before the fault, says which fault, and has no
// drawing), with the `extra` figures, and after them the span check's
// section when given one (`check`, `span_table`).
std::string write_html_report(const core::DeckProfile& p,
                              const core::SteelDeckFigures& f,
                              std::span<const ExtraFigure> extra = {},
                              const CheckReport* check = nullptr,
                              const SpanTableReport* span_table = nullptr,
                              const SheetInfo& sheet = {});
// The same for the coated deck, with its grade and equivalent section.
std::string write_html_report(const core::DeckProfile& p,
                              const core::CoatedDeckFigures& f,
                              std::span<const ExtraFigure> extra = {},
                              const CheckReport* check = nullptr,
                              const SpanTableReport* span_table = nullptr,
                              const SheetInfo& sheet = {});

}  // namespace html

#endif  // DECKPROP_RENDER_HTML_HTML_REPORT_H_
