/*
 * Turns a failure code into a fixed English phrase through a single switch; the views returned
 * point at string literals, so they never expire.
 */
#include "text/io_code.h"

namespace text {

std::string_view io_code_words(IoCode code) {
  switch (code) {
    case IoCode::F6100:
      return "integer overflow";
    case IoCode::F6101:
      return "invalid INTEGER";
    case IoCode::F6102:
      return "invalid REAL: two decimal points";
    case IoCode::F6103:
      return "invalid REAL";
    case IoCode::F6104:
      return "REAL value out of range";
    case IoCode::F6302:
      return "invalid INTEGER: second # in a based number";
    case IoCode::F6303:
      return "invalid INTEGER: base outside 2 to 36";
    case IoCode::F6421:
      return "write refused: access denied";
    case IoCode::F6422:
      return "write failed: no space left";
    case IoCode::F6500:
      return "read failed";
    case IoCode::F6501:
      return "end of file encountered";
    // Shares the general words below with any value that matches no enumerator. Without a default
    // label, compilers can warn when a new code lacks its case.
    case IoCode::kNone:
      break;
  }
  return "input or output failure";
}

}  // namespace text
