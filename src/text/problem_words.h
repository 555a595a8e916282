// The words the deck reader refuses a text with, in English and in Japanese
// from one place (the profile's rules are profile_words.h's): every
// front-end shows the English, byte for byte the same in calc, table, draw
// and serve; the page shows the Japanese.  Each without the input's name.
#ifndef DECKPROP_TEXT_PROBLEM_WORDS_H_
#define DECKPROP_TEXT_PROBLEM_WORDS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "text/bilingual_words.h"
#include "text/io_code.h"

namespace text {

// A text the input needs was not given:  "required" / "入力してください"
Words required_words();
// A dimension of blanks only:  "empty" / "空欄です"
Words empty_words();
// A text holding a NUL byte.
Words nul_byte_words();
// Bytes that are not code page 932 text (a table saved by a Japanese
// spreadsheet program).
Words not_cp932_words();
// UTF-8 that is not text or holds a character code page 932 cannot hold.
Words not_cp932_utf8_words();
// The family's text as typed:  "'wooden' is not steel or coated"
Words family_words(std::string_view shown);
// The kind's text as typed:  "'KEY' is not DECK or KEYS"
Words kind_words(std::string_view shown);
// A grade given for the steel deck.
Words grade_for_coated_only_words();
// No grade for the coated deck.
Words grade_required_words();
// The grade's text as typed:  "'ZPK81' is not in the grade table (ZPK00 to
// ZPK200)"
Words grade_words(std::string_view shown);
// A name of more than 20 bytes of code page 932.
Words long_name_words();
// A name holding a control byte.
Words control_byte_words();
// A dimension's comma with text after it; `before` is what the dialogue
// reads, blank for none:  "'1,5': a comma ends the number, it is not a
// decimal point (the dialogue reads '1')"
Words comma_words(std::string_view typed, std::string_view before);
// A dimension's text beyond its field of `width` bytes:  "'12345678901'
// runs past the dimension's field of 10 bytes"
Words past_field_words(std::string_view typed, std::size_t width);
// A dimension the F field refuses:  "'1.2x' is not a number (F6103 invalid
// REAL)" / "「1.2x」は数値ではありません" (the code is the problem's own).
Words not_a_number_words(std::string_view typed, IoCode code);

}  // namespace text

#endif  // DECKPROP_TEXT_PROBLEM_WORDS_H_
