// The words of text/labels*.h as one translation unit's compiler made them:
// each word's macro name and its bytes.  This header holds no text of its
// own; each translation unit that includes it expands the lists into an
// array of its own, in its own execution character set.
#ifndef DECKPROP_TESTS_TEXT_LABEL_WORDS_H_
#define DECKPROP_TESTS_TEXT_LABEL_WORDS_H_

#include <span>
#include <string_view>

#include "text/labels_drawing.h"

namespace text_test {

struct Word {
  std::string_view name;   // the macro's: "DECKPROP_LABEL_T"
  std::string_view bytes;  // its literal, in the unit's encoding
};

}  // namespace text_test

// The braced list of every word of the headers, in the order of their
// lists.
#define DECKPROP_TEST_WORD(word) ::text_test::Word{#word, word},
#define DECKPROP_TEST_WORDS                    \
  {                                            \
    DECKPROP_INPUT_WORDS(DECKPROP_TEST_WORD)   \
    DECKPROP_REPORT_WORDS(DECKPROP_TEST_WORD)  \
    DECKPROP_DRAWING_WORDS(DECKPROP_TEST_WORD) \
  }

namespace text_test {

// The words compiled with code page 932 as the execution character set, as
// the legacy program's sources are (label_words_cp932.cc).
std::span<const Word> cp932_words();

}  // namespace text_test

#endif  // DECKPROP_TESTS_TEXT_LABEL_WORDS_H_
