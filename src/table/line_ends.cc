/*
 * Rewrites lone CRs in place, with one flag carried from piece to piece, and counts lines by the
 * same three line ends.
 */
#include "table/line_ends.h"

#include <cstring>

namespace table {

void LineEnds::feed(std::span<char> bytes, const Out& out) {
  if (bytes.empty()) return;
  if (held_cr_) {
    held_cr_ = false;
    // The held CR was left out of its own piece, so it goes out first: "a\r" then "\nb" gives "a",
    // "\r", "\nb".
    out(bytes.front() == '\n' ? "\r" : "\n");
  }
  char* const begin = bytes.data();
  char* const end = begin + bytes.size();
  std::size_t n = bytes.size();
  for (auto* cr = static_cast<char*>(std::memchr(begin, '\r', n));
       cr != nullptr;) {
    if (cr + 1 == end) {
      held_cr_ = true;
      --n;
      break;
    }
    if (cr[1] != '\n') *cr = '\n';
    ++cr;
    cr = static_cast<char*>(
        std::memchr(cr, '\r', static_cast<std::size_t>(end - cr)));
  }
  // n is 0 when the piece was a single CR, now held.
  if (n != 0) out(std::string_view(begin, n));
}

void LineEnds::finish(const Out& out) {
  if (held_cr_) out("\n");
  held_cr_ = false;
}

std::size_t count_lines(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lines;
    } else if (text[i] == '\r') {
      ++lines;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  // Text after the last line end is one more line: "a\nb" gives 1 + 1.
  const char last = text.empty() ? '\n' : text.back();
  return lines + (last == '\n' || last == '\r' ? 0 : 1);
}

}  // namespace table
