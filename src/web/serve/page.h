// The page deckprop serve shows, held in the program: no file is read and
// nothing is fetched from elsewhere, so it works offline.
#ifndef DECKPROP_WEB_SERVE_PAGE_H_
#define DECKPROP_WEB_SERVE_PAGE_H_

#include <string_view>

namespace serve {

// The page's HTML, UTF-8; it loads only the two below.
std::string_view page_html();
// Its script: reads the form as it is typed, asks /api/... and shows the
// answers.
std::string_view page_script();
// Its style sheet.
std::string_view page_style();
// Its icon (SVG).
std::string_view page_icon();

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_PAGE_H_
