// The report's Japanese words: its titles, headings and the labels it
// gives figures in words, which the legacy report writers print in code
// page 932 and the HTML report shows in UTF-8.  Macros expanding to string
// literals, for the reasons text/labels.h gives.  Where the two families'
// reports spell a heading differently, both spellings are here, the coated
// deck's named so.
#ifndef DECKPROP_TEXT_LABELS_REPORT_H_
#define DECKPROP_TEXT_LABELS_REPORT_H_

#include "text/labels.h"

// The families' names in the reports' titles (and the drawing's title
// block), with the report's own dashes: "スチ―ル" has U+2015 and
// "デッキプレ－ト" U+FF0D.
#define DECKPROP_STEEL_DECK_PLATE "スチ―ル・デッキプレ－ト"
#define DECKPROP_COATED_DECK_PLATE "ソネリカ－・デッキプレ－ト"
// A report's title, from its family's name: DECKPROP_REPORT_TITLE(
// DECKPROP_STEEL_DECK_PLATE) is
// "＊＊＊スチ―ル・デッキプレ－トの断面性能＊＊＊".
#define DECKPROP_REPORT_TITLE(family) "＊＊＊" family "の断面性能＊＊＊"
#define DECKPROP_STEEL_REPORT_TITLE \
  DECKPROP_REPORT_TITLE(DECKPROP_STEEL_DECK_PLATE)
#define DECKPROP_COATED_REPORT_TITLE \
  DECKPROP_REPORT_TITLE(DECKPROP_COATED_DECK_PLATE)

// Before the deck's name, and before its dimensions.
#define DECKPROP_HEADING_NAME DECKPROP_NAME_SHORT "："
#define DECKPROP_HEADING_DIMENSIONS "寸法："

// The section properties per pitch, per sheet and per metre; the coated
// deck's report ends the first with an ASCII colon.
#define DECKPROP_PER_PITCH "断面性能（１ピッチ当り）"
#define DECKPROP_HEADING_PER_PITCH DECKPROP_PER_PITCH "："
#define DECKPROP_COATED_HEADING_PER_PITCH DECKPROP_PER_PITCH ":"
#define DECKPROP_HEADING_PER_SHEET "断面性能（１枚当り）："
#define DECKPROP_HEADING_PER_METRE "断面性能（１ｍ当り）："

// The full section and the 50t section (the effective width of 50 times
// the thickness), and the heads of their columns; the coated deck's report
// writes the 50t head with a full-width lower-case t.
#define DECKPROP_FULL_SECTION "全断面"
#define DECKPROP_SECTION_50T "有効幅５０Ｔ"
#define DECKPROP_HEADING_FULL_SECTION "***" DECKPROP_FULL_SECTION "有効時***"
#define DECKPROP_HEADING_50T "***" DECKPROP_SECTION_50T "***"
#define DECKPROP_COATED_HEADING_50T "***有効幅５０ｔ***"

#define DECKPROP_HEADING_TECHNICAL_DATA "（技術計算デ－タ－）"
#define DECKPROP_HEADING_GROOVES "みぞ断面の計算"

// The technical data's figures that the report labels with words: area and
// developed width per working width W and per sheet.
#define DECKPROP_LABEL_AREA_PER_W "断面積（幅Ｗ当り）："
#define DECKPROP_LABEL_WIDTH_PER_W "展開幅（幅Ｗ当り）："
#define DECKPROP_LABEL_AREA_PER_SHEET "断面積（１枚当り）："
#define DECKPROP_LABEL_WIDTH_PER_SHEET "展開幅（１枚当り）："

// The coated deck's equivalent section, the symbol after the words; the
// legacy report pads each to 18 bytes.
#define DECKPROP_LABEL_TEQ "相当厚さ Teq"
#define DECKPROP_LABEL_T1 "相当板厚  T1"
#define DECKPROP_LABEL_R1 "相当内径　R1"
#define DECKPROP_LABEL_H1 "相当高さ　H1"

// The figures the report labels with words: X(figure's name as the figure
// table has it, label).
#define DECKPROP_WORDED_FIGURE_LABELS(X)   \
  X("AW", DECKPROP_LABEL_AREA_PER_W)       \
  X("LWD", DECKPROP_LABEL_WIDTH_PER_W)     \
  X("ASK", DECKPROP_LABEL_AREA_PER_SHEET)  \
  X("LSK", DECKPROP_LABEL_WIDTH_PER_SHEET) \
  X("AS", DECKPROP_LABEL_AREA_PER_SHEET)   \
  X("LS", DECKPROP_LABEL_WIDTH_PER_SHEET)  \
  X("Teq", DECKPROP_LABEL_TEQ)             \
  X("T1", DECKPROP_LABEL_T1)               \
  X("R1", DECKPROP_LABEL_R1)               \
  X("H1", DECKPROP_LABEL_H1)

// Every word of this header: X(word).
#define DECKPROP_REPORT_WORDS(X)       \
  X(DECKPROP_STEEL_DECK_PLATE)         \
  X(DECKPROP_COATED_DECK_PLATE)        \
  X(DECKPROP_STEEL_REPORT_TITLE)       \
  X(DECKPROP_COATED_REPORT_TITLE)      \
  X(DECKPROP_HEADING_NAME)             \
  X(DECKPROP_HEADING_DIMENSIONS)       \
  X(DECKPROP_PER_PITCH)                \
  X(DECKPROP_HEADING_PER_PITCH)        \
  X(DECKPROP_COATED_HEADING_PER_PITCH) \
  X(DECKPROP_HEADING_PER_SHEET)        \
  X(DECKPROP_HEADING_PER_METRE)        \
  X(DECKPROP_FULL_SECTION)             \
  X(DECKPROP_SECTION_50T)              \
  X(DECKPROP_HEADING_FULL_SECTION)     \
  X(DECKPROP_HEADING_50T)              \
  X(DECKPROP_COATED_HEADING_50T)       \
  X(DECKPROP_HEADING_TECHNICAL_DATA)   \
  X(DECKPROP_HEADING_GROOVES)          \
  X(DECKPROP_LABEL_AREA_PER_W)         \
  X(DECKPROP_LABEL_WIDTH_PER_W)        \
  X(DECKPROP_LABEL_AREA_PER_SHEET)     \
  X(DECKPROP_LABEL_WIDTH_PER_SHEET)    \
  X(DECKPROP_LABEL_TEQ)                \
  X(DECKPROP_LABEL_T1)                 \
  X(DECKPROP_LABEL_R1)                 \
  X(DECKPROP_LABEL_H1)

#endif  // DECKPROP_TEXT_LABELS_REPORT_H_
