// The title block's options of the commands that print a sheet: --project,
// --author, --checker and --date of `calc` and `check` (--format html), and
// --date of `draw`.
#ifndef DECKPROP_COMMANDS_SHEET_OPTIONS_H_
#define DECKPROP_COMMANDS_SHEET_OPTIONS_H_

#include <optional>
#include <string>

#include "render/html/html_report.h"

namespace CLI {
class App;
}  // namespace CLI

namespace commands {

// The title block as typed; a blank is left to fill in by hand, the date is
// today's unless given.
struct SheetOptions {
  std::string project, author, checker, date;

  // The calculation sheet's title block; refers to these texts.
  html::SheetInfo info() const { return {project, author, checker, date}; }
};

// Adds --date (YYYY-MM-DD, refused otherwise) to app, storing into `date`,
// which holds today's date until the option gives another.
void add_date_option(CLI::App& app, std::string& date, const std::string& help);

// Adds --project, --author, --checker and --date to app, storing into `o`,
// which must outlive the parse.
void add_sheet_options(CLI::App& app, SheetOptions& o);

// Why the title block's options do not go with `format`, or nothing: they
// are the calculation sheet's (--format html), and said nowhere else.
std::optional<std::string> sheet_options_problem(const CLI::App& app,
                                                 const std::string& format);

}  // namespace commands

#endif  // DECKPROP_COMMANDS_SHEET_OPTIONS_H_
