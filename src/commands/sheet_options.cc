/*
 * Registers the title block's options with CLI11 and reports those given for a format other than
 * html. The date is filled in at registration, so sheet_options_problem asks app what was typed
 * instead of looking at the stored texts. It therefore works only after the parse, on an app that
 * has all four options.
 */
#include "commands/sheet_options.h"

#include <CLI/CLI.hpp>

#include "text/calendar_date.h"

namespace commands {

void add_date_option(CLI::App& app, std::string& date,
                     const std::string& help) {
  // The default is stored directly, so the check below runs only on a date that was typed.
  date = text::today_date();
  app.add_option("--date", date, help)
      ->type_name("DATE")
      ->check([](const std::string& d) {
        return text::is_date(d) ? std::string() : text::not_a_date(d);
      });
}

void add_sheet_options(CLI::App& app, SheetOptions& o) {
  app.add_option("--project", o.project,
                 "the project the HTML sheet's title block names")
      ->type_name("TEXT");
  app.add_option("--author", o.author, "who made the calculation (HTML sheet)")
      ->type_name("TEXT");
  app.add_option("--checker", o.checker,
                 "who checks it (HTML sheet; blank to sign by hand)")
      ->type_name("TEXT");
  add_date_option(app, o.date,
                  "the HTML sheet's date, YYYY-MM-DD (default: today)");
}

std::optional<std::string> sheet_options_problem(const CLI::App& app,
                                                 const std::string& format) {
  if (format == "html") return std::nullopt;
  for (const char* option : {"--project", "--author", "--checker", "--date"}) {
    if (app.count(option) > 0) {
      return std::string(option) +
             " is for --format html (the calculation sheet's title block)";
    }
  }
  return std::nullopt;
}

}  // namespace commands
