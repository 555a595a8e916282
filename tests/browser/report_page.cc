// For the browser tests: writes the HTML report of the deck given by the
// draw command's profile options to standard output, as `calc --format
// html` is to write it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "core/coated_section.h"
#include "core/steel_section.h"
#include "draw_command/profile_options.h"
#include "html/html_report.h"

namespace {

// The steel deck's top-fibre moduli beside the report's bottom-fibre ones,
// for the page's layout: each second moment over the top face's height
// above its centroid (cm).
std::vector<html::ExtraFigure> top_fibre(const core::DeckProfile& p,
                                         const core::SteelDeckFigures& f) {
  const core::SteelSectionResults& s = f.section;
  const double H = static_cast<double>(p.H) / 10;
  const auto over = [](float I, double h) {
    return static_cast<float>(static_cast<double>(I) / h);
  };
  const double full = H - static_cast<double>(s.CY0);
  const double effective = H - static_cast<double>(f.CY0E);
  return {{"ZX_top", "cm3", over(s.IX, full), 8, 4, "ZX"},
          {"ZXE_top", "cm3", over(s.IXE, effective), 8, 4, "ZXE"},
          {"ZXS_top", "cm3", over(s.IXS, full), 8, 4, "ZXS"},
          {"ZXSE_top", "cm3", over(s.IXSE, effective), 8, 4, "ZXSE"},
          {"ZXM_top", "cm3", over(s.IXM, full), 8, 4, "ZXM"},
          {"ZXME_top", "cm3", over(s.IXME, effective), 8, 4, "ZXME"}};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The HTML report of one deck.", "deckprop_report_page"};
  draw_command::ProfileOptions options;
  draw_command::add_profile_options(app, options);
  bool with_top_fibre = false;
  app.add_flag("--top-fibre", with_top_fibre,
               "the steel deck's top-fibre moduli beside the report's");
  CLI11_PARSE(app, argc, argv);
  const draw_command::ProfileReading r = draw_command::read_profile(options);
  if (!r.problem.empty()) {
    std::fprintf(stderr, "deckprop_report_page: %s\n", r.problem.c_str());
    return 2;
  }
  std::string page;
  if (r.family == draw_command::Family::kSteel) {
    const core::SteelDeckFigures f = core::evaluate_steel_deck(r.profile);
    const std::vector<html::ExtraFigure> extra =
        with_top_fibre ? top_fibre(r.profile, f)
                       : std::vector<html::ExtraFigure>{};
    page = html::write_html_report(r.profile, f, extra);
  } else {
    page = html::write_html_report(
        r.profile, core::evaluate_coated_deck(r.profile, r.Teq));
  }
  std::fwrite(page.data(), 1, page.size(), stdout);
  return 0;
}
