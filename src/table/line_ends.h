// A table's line ends as the chunker and the CSV reader take them: LF,
// CR LF, and a CR alone (old spreadsheets on a Mac) all end a line.
#ifndef DECKPROP_TABLE_LINE_ENDS_H_
#define DECKPROP_TABLE_LINE_ENDS_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace table {

// Turns each CR that no LF follows into an LF, so that every line end is an
// LF (CR LF keeps its CR, which the reader drops): "a\rb\r\nc" -> "a\nb\r\nc".
// A CR at the end of a piece is held until the next byte says which it is.
class LineEnds {
 public:
  using Out = std::function<void(std::string_view)>;

  // Rewrites the lone CRs of `bytes` in place and passes the bytes on.
  void feed(std::span<char> bytes, const Out& out);
  // The input has ended: a CR held is a line end.
  void finish(const Out& out);

 private:
  bool held_cr_ = false;
};

// The lines of a text, each ended by LF, CR LF or a lone CR, or by the end
// of the text: "a\rb\r\nc" -> 3, "a\n" -> 1, "" -> 0.
std::size_t count_lines(std::string_view text);

}  // namespace table

#endif  // DECKPROP_TABLE_LINE_ENDS_H_
