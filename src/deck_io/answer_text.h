// The command line's and a table's texts read as the dialogue reads its
// answers, and figures written back as text.
#ifndef DECKPROP_DECK_IO_ANSWER_TEXT_H_
#define DECKPROP_DECK_IO_ANSWER_TEXT_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/deck_profile.h"
#include "text/io_code.h"

namespace deck_io {

// Why a text could not be taken as an answer: the dialogue's code where it
// has one (F6103), "INPUT" otherwise, and a message naming the text.
struct AnswerError {
  std::string code;
  std::string message;
};

// A text as a message shows it, on one line: in quotes, a control byte as
// \xNN, at most 40 bytes and "..." after them:  "1\n2" -> "'1\x0A2'"
std::string quoted_text(std::string_view text);

// The dialogue's dimension field: at most 10 bytes (F10.0), blanks, tabs
// and leading zeros skipped, ended early by a comma.
inline constexpr std::size_t kDimensionWidth = 10;

// Reads a dimension as the dialogue's F10.0 field reads the same text
// typed, bit for bit the same float.  Unlike the dialogue, which drops the
// rest of the line, text beyond the field (after 10 bytes or a comma) is an
// error, and so is a text of blanks only:
//   "1.2" -> 1.2f    "12D-1" -> 1.2f    "  600" -> 600
//   "1..2" -> F6102   "" -> error   "1,5" -> error   "12345678901" -> error
bool read_dimension(std::string_view text, float& value, AnswerError& error);

// The kind, exactly "DECK" or "KEYS" (the dialogue asks again otherwise).
bool read_kind(std::string_view text, core::DeckKind& kind, AnswerError& error);

// The coated deck's grade into its 6-byte field, blank-filled; the grade
// must be in the grade table ("ZPK80"; the dialogue asks again otherwise).
// Teq is its allowance.
bool read_grade(std::string_view text, std::array<char, 6>& grade, float& Teq,
                AnswerError& error);

// The name, code page 932 bytes, into its 20-byte field, blank-filled: at
// most 20 bytes, no control bytes.
bool read_name(std::string_view cp932, std::array<char, 20>& name,
               AnswerError& error);

// The whole conversion of a text, with a converter of the calling thread's
// own (opening one takes a lock of the C library): a sequence that does not
// convert is replaced, by U+FFFD or by '?'.
std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);

// The code page 932 bytes of a UTF-8 text; false when it is not valid UTF-8
// or holds a character that code page 932 lacks.
bool utf8_text_to_cp932(std::string_view utf8, std::string& cp932);
// The UTF-8 text of code page 932 bytes; false when they are not valid.
bool cp932_text_to_utf8(std::string_view cp932, std::string& utf8);
// The bytes are valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

// The shortest decimal that reads back as the same float (std::to_chars):
//   30.8241f -> "30.8241"   600 -> "600"   0.044f -> "0.044"   1e-7f -> "1e-07"
std::string shortest_text(float value);
// Appends it.
void append_shortest(std::string& out, float value);

// The stored name's text without its blank fill.
std::string_view trimmed_name(const std::array<char, 20>& name);

}  // namespace deck_io

#endif  // DECKPROP_DECK_IO_ANSWER_TEXT_H_
