// The program's Japanese words, written once: the legacy program's sources
// are compiled with a code page 932 execution character set and every other
// with UTF-8, so each expands these lists into its own texts, in its own
// encoding, from the same source.  They are macros, not variables: a
// variable of one name holding code page 932 bytes in one translation unit
// and UTF-8 bytes in another would break the one-definition rule.
#ifndef DECKPROP_TEXT_LABELS_H_
#define DECKPROP_TEXT_LABELS_H_

// The inputs of a deck: X(symbol, Japanese label), in the dialogue's order
// of asking.  The label is the dialogue's word before the symbol in its
// question ("板厚 t(mm)"); F0 and D share theirs.
#define DECKPROP_INPUT_LABELS(X) \
  X("name", "デッキの種類")      \
  X("kind", "デッキの区分")      \
  X("grade", "材質")             \
  X("t", "板厚")                 \
  X("W", "働き幅")               \
  X("H", "高さ")                 \
  X("B0", "板幅（ピッチ）")      \
  X("B1", "板幅（溝上）")        \
  X("B2", "板幅（溝下）")        \
  X("F0", "端部")                \
  X("D", "端部")

#endif  // DECKPROP_TEXT_LABELS_H_
