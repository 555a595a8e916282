// The page deckprop serve shows, held in the program: no file is read and
// nothing is fetched from elsewhere, so it works offline.  Each function
// returns one file of src/web/serve/page/, byte for byte; the build writes
// their definitions from the files (cmake/embed_files.cmake).  The page,
// script and style sheet are kept apart so that the content security policy
// can allow scripts and styles from the program only ('self'), none inline.
#ifndef DECKPROP_WEB_SERVE_PAGE_H_
#define DECKPROP_WEB_SERVE_PAGE_H_

#include <string_view>

namespace serve {

// The page's HTML, UTF-8 (index.html); it loads only the three below.
std::string_view page_html();
// Its script (deckprop.js): reads the form as it is typed, asks /api/...
// and shows the answers.
std::string_view page_script();
// Its style sheet (deckprop.css).
std::string_view page_style();
// Its icon, a rib of the deck in the plate's colour (favicon.svg).
std::string_view page_icon();
// The span check's panel, a script and a style sheet of its own
// (check_panel.js, check_panel.css): the check of the deck on the form.
std::string_view check_panel_script();
std::string_view check_panel_style();

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_PAGE_H_
