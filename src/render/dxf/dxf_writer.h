// A DXF document of release 12 (AC1009) in ASCII, written entity by entity:
// the header (units millimetres, code page 932), the tables (the line
// type, the layers, the text style) and LINE, ARC, closed POLYLINE and TEXT
// entities.  Release 12 needs no handles nor object dictionary, and every
// CAD program reads it; its texts are bytes of the code page the header
// names, here 932 for Japanese.
#ifndef DECKPROP_RENDER_DXF_DXF_WRITER_H_
#define DECKPROP_RENDER_DXF_DXF_WRITER_H_

#include <span>
#include <string>
#include <string_view>

#include "render/draw/deck_geometry.h"

namespace dxf {

// A layer: its name and its ACI colour (1 red, 3 green, 5 blue, 7 ink).
struct Layer {
  std::string_view name;
  int colour;
};

// How a text is placed on its point.
enum class Align { kLeft, kCentre, kRight };

class DxfWriter {
 public:
  // Begins the document: header and tables, then the entities section.
  explicit DxfWriter(std::span<const Layer> layers);

  // A line; `colour` an ACI colour of its own, 0 the layer's.
  void line(std::string_view layer, draw::Point a, draw::Point b,
            int colour = 0);
  // An arc round `centre`, counter-clockwise from `from` to `to` (degrees).
  void arc(std::string_view layer, draw::Point centre, double radius,
           double from, double to);
  void closed_polyline(std::string_view layer, std::span<const draw::Point> p);
  // A text (UTF-8) of height h, its base line's left end, centre or right
  // end at `at`, turned by `angle` degrees.
  void text(std::string_view layer, draw::Point at, double h,
            std::string_view utf8, Align align = Align::kLeft,
            double angle = 0);

  // Ends the document and gives it.
  std::string finish();

 private:
  void group(int code, std::string_view value);
  void number(int code, double value);
  void point(draw::Point p, int code = 10);

  std::string out_;
};

// The text as DXF holds it in code page 932: each character the code page
// has as its bytes, any other as \U+XXXX, a control character as a blank,
// and "%%" (which begins a special character) as "%%%%%%".
std::string dxf_text(std::string_view utf8);

}  // namespace dxf

#endif  // DECKPROP_RENDER_DXF_DXF_WRITER_H_
