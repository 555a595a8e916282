// A message in both of the program's languages.
#ifndef DECKPROP_TEXT_BILINGUAL_WORDS_H_
#define DECKPROP_TEXT_BILINGUAL_WORDS_H_

#include <string>

namespace text {

// One message in English and in Japanese (UTF-8), the same problem's.
struct Words {
  std::string en;
  std::string ja;
};

}  // namespace text

#endif  // DECKPROP_TEXT_BILINGUAL_WORDS_H_
