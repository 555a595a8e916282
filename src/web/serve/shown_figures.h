// A deck's figures as the page shows them: each with the report's label,
// its unit, its value in the report's field (with its leading zero), the
// full value, its place in calc's JSON, and the glossary's words for its
// symbol; and the name its downloads are saved under.
#ifndef DECKPROP_WEB_SERVE_SHOWN_FIGURES_H_
#define DECKPROP_WEB_SERVE_SHOWN_FIGURES_H_

#include <string>

#include "deck_io/deck_request.h"

namespace serve {

// The file name, without extension, the deck's downloads are saved under:
// its name and thickness, "SD-75_t1.2"; an ASCII character that has no
// place in a file name (/ \ : * ? " < > | and blanks, controls) becomes
// "_", and a deck without a name is "deck".
std::string download_name(const deck_io::DeckRequest& request);

// A Content-Disposition header's value saving the download as `file`:
// an ASCII name for every client, and the UTF-8 name (RFC 5987) beside it.
std::string attachment(const std::string& file);

// The figures the deck's report prints, in report order, as a JSON object:
//   {"file_name": "SD-75_t1.2", "figures": [{"name": "IX", "label": "IX",
//    "unit": "cm4", "group": "per_pitch", "column": "full_section",
//    "path": "per_pitch.full_section.IX_cm4", "text": "30.8241",
//    "value": 30.824053, "meaning_ja": "...", "meaning_en": "..."}, ...]}
// Figures of steps the evaluation did not reach are left out.
std::string shown_figures_json(const deck_io::DeckRequest& request,
                               const deck_io::DeckResult& result);

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_SHOWN_FIGURES_H_
