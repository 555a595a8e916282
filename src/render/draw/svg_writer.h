// A few SVG elements written as text.  The drawing needs paths, lines,
// rectangles, text and groups: a page of writer code, where an SVG library
// would bring a document model and its dependencies for nothing more.
#ifndef DECKPROP_RENDER_DRAW_SVG_WRITER_H_
#define DECKPROP_RENDER_DRAW_SVG_WRITER_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace draw {

// UTF-8 text made safe for XML character data and attribute values: & < >
// " ' as references, a control character or a byte that does not begin a
// valid UTF-8 sequence as U+FFFD.
//   "B1 < B2 & \"x\"" -> "B1 &lt; B2 &amp; &quot;x&quot;"
std::string xml_escape(std::string_view utf8);

// v in SVG number syntax, at most three decimals, no trailing zeros; a
// value within half a thousandth of 0 is "0".
//   12.5 -> "12.5"    -0.0004 -> "0"    1e7 -> "10000000"
std::string svg_number(double v);

// One attribute: the name as written, the value escaped when written.
struct Attribute {
  std::string_view name;
  std::string value;
};

// Appends elements to a string, one a line, nested by two blanks.
class SvgWriter {
 public:
  explicit SvgWriter(std::string& out) : out_(out) {}

  // <tag a="v" …>
  void open(std::string_view tag, std::initializer_list<Attribute> attributes);
  // </tag> of the innermost open element `tag`.
  void close(std::string_view tag);
  // <tag a="v" …/>
  void element(std::string_view tag,
               std::initializer_list<Attribute> attributes);
  // <tag a="v" …>text</tag>, the text escaped.
  void text_element(std::string_view tag,
                    std::initializer_list<Attribute> attributes,
                    std::string_view text);

 private:
  void start(std::string_view tag, std::initializer_list<Attribute> attributes);

  std::string& out_;
  int depth_ = 0;
};

}  // namespace draw

#endif  // DECKPROP_RENDER_DRAW_SVG_WRITER_H_
