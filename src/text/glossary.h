// The symbols of the figures explained, in Japanese and English: the one
// source of the words the calculation sheet, the page, the manual page and
// the JSON schema give them.  A symbol names the figure table's figures it
// explains (their names, space-separated).
#ifndef DECKPROP_TEXT_GLOSSARY_H_
#define DECKPROP_TEXT_GLOSSARY_H_

#include <span>
#include <string_view>

namespace text {

struct GlossaryEntry {
  std::string_view symbol;   // as the report prints it: "ZX"
  std::string_view figures;  // the figure table's names: "ZX ZXE ZX_top ..."
  std::string_view unit;     // "cm3", "" for a plain number
  std::string_view japanese;
  std::string_view english;
};

// Every symbol of the report, in the report's order.
std::span<const GlossaryEntry> glossary();

}  // namespace text

#endif  // DECKPROP_TEXT_GLOSSARY_H_
