// The drawing's own Japanese words, in its title block and legend; the
// words it shares with the report and the dialogue (the family's name, the
// deck's name and kind, grade and thickness, the full and 50t sections)
// come from text/labels.h and text/labels_report.h.  Macros expanding to
// string literals, for the reasons text/labels.h gives.
#ifndef DECKPROP_TEXT_LABELS_DRAWING_H_
#define DECKPROP_TEXT_LABELS_DRAWING_H_

#include "text/labels_report.h"

#define DECKPROP_DRAWING_SCALE "尺度"
// The plate: steel, or the coated deck's equivalent steel core and its
// coating; and what of it the 50t section leaves out.
#define DECKPROP_DRAWING_STEEL "鋼板"
#define DECKPROP_DRAWING_STEEL_CORE "相当鋼板"
#define DECKPROP_DRAWING_COATING "被覆"
#define DECKPROP_DRAWING_NOT_IN_50T DECKPROP_SECTION_50T "に入らない部分"
#define DECKPROP_DRAWING_TITLE "図名"
#define DECKPROP_DRAWING_CROSS_SECTION "断面図"
#define DECKPROP_DRAWING_UNIT "単位"
#define DECKPROP_DRAWING_DATE "日付"

// Every word of this header: X(word).
#define DECKPROP_DRAWING_WORDS(X)   \
  X(DECKPROP_DRAWING_SCALE)         \
  X(DECKPROP_DRAWING_STEEL)         \
  X(DECKPROP_DRAWING_STEEL_CORE)    \
  X(DECKPROP_DRAWING_COATING)       \
  X(DECKPROP_DRAWING_NOT_IN_50T)    \
  X(DECKPROP_DRAWING_TITLE)         \
  X(DECKPROP_DRAWING_CROSS_SECTION) \
  X(DECKPROP_DRAWING_UNIT)          \
  X(DECKPROP_DRAWING_DATE)

#endif  // DECKPROP_TEXT_LABELS_DRAWING_H_
