// The program's Japanese words, written once: the legacy program's sources
// are compiled with a code page 932 execution character set and every other
// with UTF-8, so each expands these lists into its own texts, in its own
// encoding, from the same source.  They are macros, not variables: a
// variable of one name holding code page 932 bytes in one translation unit
// and UTF-8 bytes in another would break the one-definition rule.
//
// Each word is a string literal (or adjacent literals), so that a text is
// put together by concatenation, "  " DECKPROP_LABEL_T " t(mm): ", and a
// legacy layout holding it stays constexpr, its byte length checked where
// it is compiled.  A word is here when it is the same word in more than
// one place; a spelling the legacy program gives one place only (the
// coated deck's "板  厚 t(mm)", full-width blanks for alignment) stays
// there.  Every word stands in its header's list of words
// (DECKPROP_INPUT_WORDS here), which the tests convert between the two
// encodings.
//
// This header: the families and the inputs of a deck.
// text/labels_report.h: the report's titles, headings and worded labels.
// text/labels_drawing.h: the drawing's own words.
#ifndef DECKPROP_TEXT_LABELS_H_
#define DECKPROP_TEXT_LABELS_H_

// The two calculations, as the main menu offers them.
#define DECKPROP_STEEL_DECK "スチールデッキ"
#define DECKPROP_COATED_DECK "ソネリカーデッキ"

// The deck's name and kind as the report and the drawing name them; the
// dialogue asks for "デッキの種類" and "デッキの区分".
#define DECKPROP_NAME_SHORT "種類"
#define DECKPROP_KIND_SHORT "区分"

// The inputs' labels: the dialogue's word before the symbol in its
// question.
#define DECKPROP_LABEL_NAME "デッキの" DECKPROP_NAME_SHORT
#define DECKPROP_LABEL_KIND "デッキの" DECKPROP_KIND_SHORT
#define DECKPROP_LABEL_GRADE "材質"
#define DECKPROP_LABEL_T "板厚"
#define DECKPROP_LABEL_W "働き幅"
#define DECKPROP_LABEL_H "高さ"
#define DECKPROP_LABEL_B0 "板幅（ピッチ）"
#define DECKPROP_LABEL_B1 "板幅（溝上）"
#define DECKPROP_LABEL_B2 "板幅（溝下）"
#define DECKPROP_LABEL_END "端部"  // of F0 and of D

// The questions: label, then the symbol and unit or what to type.  The
// dialogues write them between a carriage control and ": " (the steel
// deck's H and D, and the coated deck's D, with a blank before the colon).
#define DECKPROP_QUESTION_NAME DECKPROP_LABEL_NAME "(半角20字)"
#define DECKPROP_QUESTION_KIND DECKPROP_LABEL_KIND "(DECK / KEYS)"
#define DECKPROP_QUESTION_GRADE DECKPROP_LABEL_GRADE "（例 ZPK80）"
#define DECKPROP_QUESTION_T DECKPROP_LABEL_T " t(mm)"
#define DECKPROP_QUESTION_W DECKPROP_LABEL_W " W(mm)"
#define DECKPROP_QUESTION_H DECKPROP_LABEL_H " H(mm)"
#define DECKPROP_QUESTION_B0 DECKPROP_LABEL_B0 "B0(mm)"
#define DECKPROP_QUESTION_B1 DECKPROP_LABEL_B1 "B1(mm)"
#define DECKPROP_QUESTION_B2 DECKPROP_LABEL_B2 "B2(mm)"
#define DECKPROP_QUESTION_F0 DECKPROP_LABEL_END " F0(mm)"
#define DECKPROP_QUESTION_D DECKPROP_LABEL_END " D(mm)"

// The inputs of a deck: X(symbol, Japanese label), in the dialogue's order
// of asking.  The label is the dialogue's word before the symbol in its
// question ("板厚 t(mm)"); F0 and D share theirs.
#define DECKPROP_INPUT_LABELS(X)   \
  X("name", DECKPROP_LABEL_NAME)   \
  X("kind", DECKPROP_LABEL_KIND)   \
  X("grade", DECKPROP_LABEL_GRADE) \
  X("t", DECKPROP_LABEL_T)         \
  X("W", DECKPROP_LABEL_W)         \
  X("H", DECKPROP_LABEL_H)         \
  X("B0", DECKPROP_LABEL_B0)       \
  X("B1", DECKPROP_LABEL_B1)       \
  X("B2", DECKPROP_LABEL_B2)       \
  X("F0", DECKPROP_LABEL_END)      \
  X("D", DECKPROP_LABEL_END)

// The same inputs with their questions: X(symbol, question), as a form
// would label its fields ("板厚 t(mm)").
#define DECKPROP_INPUT_QUESTIONS(X)   \
  X("name", DECKPROP_QUESTION_NAME)   \
  X("kind", DECKPROP_QUESTION_KIND)   \
  X("grade", DECKPROP_QUESTION_GRADE) \
  X("t", DECKPROP_QUESTION_T)         \
  X("W", DECKPROP_QUESTION_W)         \
  X("H", DECKPROP_QUESTION_H)         \
  X("B0", DECKPROP_QUESTION_B0)       \
  X("B1", DECKPROP_QUESTION_B1)       \
  X("B2", DECKPROP_QUESTION_B2)       \
  X("F0", DECKPROP_QUESTION_F0)       \
  X("D", DECKPROP_QUESTION_D)

// Every word of this header: X(word).
#define DECKPROP_INPUT_WORDS(X) \
  X(DECKPROP_STEEL_DECK)        \
  X(DECKPROP_COATED_DECK)       \
  X(DECKPROP_NAME_SHORT)        \
  X(DECKPROP_KIND_SHORT)        \
  X(DECKPROP_LABEL_NAME)        \
  X(DECKPROP_LABEL_KIND)        \
  X(DECKPROP_LABEL_GRADE)       \
  X(DECKPROP_LABEL_T)           \
  X(DECKPROP_LABEL_W)           \
  X(DECKPROP_LABEL_H)           \
  X(DECKPROP_LABEL_B0)          \
  X(DECKPROP_LABEL_B1)          \
  X(DECKPROP_LABEL_B2)          \
  X(DECKPROP_LABEL_END)         \
  X(DECKPROP_QUESTION_NAME)     \
  X(DECKPROP_QUESTION_KIND)     \
  X(DECKPROP_QUESTION_GRADE)    \
  X(DECKPROP_QUESTION_T)        \
  X(DECKPROP_QUESTION_W)        \
  X(DECKPROP_QUESTION_H)        \
  X(DECKPROP_QUESTION_B0)       \
  X(DECKPROP_QUESTION_B1)       \
  X(DECKPROP_QUESTION_B2)       \
  X(DECKPROP_QUESTION_F0)       \
  X(DECKPROP_QUESTION_D)

#endif  // DECKPROP_TEXT_LABELS_H_
