// The files of tests/web/embedded/, held in the test program as the page's
// files are held in the program (deckprop_embed_files).
#ifndef DECKPROP_TESTS_WEB_EMBEDDED_FILES_H_
#define DECKPROP_TESTS_WEB_EMBEDDED_FILES_H_

#include <string_view>

namespace embedded_files {

// all_bytes.bin: the bytes 0 to 255, in order.
std::string_view all_bytes();
// empty.txt: no byte.
std::string_view empty();
// text.txt: a line of quotes, a backslash, escape-like text and UTF-8.
std::string_view text();

}  // namespace embedded_files

#endif  // DECKPROP_TESTS_WEB_EMBEDDED_FILES_H_
