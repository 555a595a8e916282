// For the browser tests: writes the HTML report of the deck given by the
// draw command's profile options to standard output, as `calc --format
// html` is to write it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "core/coated_section.h"
#include "core/steel_section.h"
#include "draw_command/profile_options.h"
#include "html/html_report.h"

int main(int argc, char** argv) {
  CLI::App app{"The HTML report of one deck.", "deckprop_report_page"};
  draw_command::ProfileOptions options;
  draw_command::add_profile_options(app, options);
  CLI11_PARSE(app, argc, argv);
  const draw_command::ProfileReading r = draw_command::read_profile(options);
  if (!r.problem.empty()) {
    std::fprintf(stderr, "deckprop_report_page: %s\n", r.problem.c_str());
    return 2;
  }
  const std::string page =
      r.family == draw_command::Family::kSteel
          ? html::write_html_report(r.profile,
                                    core::evaluate_steel_deck(r.profile))
          : html::write_html_report(
                r.profile, core::evaluate_coated_deck(r.profile, r.Teq));
  std::fwrite(page.data(), 1, page.size(), stdout);
  return 0;
}
