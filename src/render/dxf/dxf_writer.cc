/*
 * Builds an ASCII DXF document in one string as a run of pairs, a group code line followed by a
 * value line. The constructor writes the header and tables and leaves the ENTITIES section open;
 * the entity methods append to it in call order, and finish() closes it. Everything goes through
 * group(), numbers by way of number() and coordinates by way of point(). Drawn texts first pass
 * through dxf_text(), whose bytes must agree with the code page the header declares.
 */
#include "render/dxf/dxf_writer.h"

#include <charconv>
#include <cstdio>

#include "text/encoding.h"

namespace dxf {

DxfWriter::DxfWriter(std::span<const Layer> layers) {
  group(0, "SECTION");
  group(2, "HEADER");
  group(9, "$ACADVER");
  group(1, "AC1009");
  group(9, "$DWGCODEPAGE");
  group(3, "ANSI_932");
  group(9, "$INSUNITS");
  group(70, "4");  // millimetres
  group(9, "$MEASUREMENT");
  group(70, "1");  // metric
  group(0, "ENDSEC");
  group(0, "SECTION");
  group(2, "TABLES");
  group(0, "TABLE");
  group(2, "LTYPE");
  group(70, "1");
  group(0, "LTYPE");
  group(2, "CONTINUOUS");
  group(70, "0");
  group(3, "Solid line");
  group(72, "65");
  group(73, "0");
  number(40, 0);
  group(0, "ENDTAB");
  group(0, "TABLE");
  group(2, "LAYER");
  // The count covers the caller's layers and layer "0", which is written ahead of them: six layers
  // give 7. Adding another fixed layer means raising the 1.
  group(70, std::to_string(layers.size() + 1));
  const auto layer = [this](std::string_view name, int colour) {
    group(0, "LAYER");
    group(2, name);
    group(70, "0");
    group(62, std::to_string(colour));
    group(6, "CONTINUOUS");
  };
  layer("0", 7);
  for (const Layer& l : layers) layer(l.name, l.colour);
  group(0, "ENDTAB");
  group(0, "TABLE");
  group(2, "STYLE");
  group(70, "1");
  group(0, "STYLE");
  group(2, "STANDARD");
  group(70, "0");
  number(40, 0);
  number(41, 1);
  number(50, 0);
  group(71, "0");
  number(42, 2.5);
  group(3, "txt");
  group(4, "");
  group(0, "ENDTAB");
  group(0, "ENDSEC");
  group(0, "SECTION");
  group(2, "ENTITIES");
}

// The value must hold no line break, since a second line would be read as the next group code and
// shift every pair after it. Layer names arrive here unconverted.
void DxfWriter::group(int code, std::string_view value) {
  // A group code right-aligned in three columns, as AutoCAD writes it.
  char head[8];
  const int n = std::snprintf(head, sizeof head, "%3d\n", code);
  out_.append(head, static_cast<std::size_t>(n));
  out_.append(value);
  out_ += '\n';
}

void DxfWriter::number(int code, double value) {
  char buffer[32];
  // Zero without its sign (-0 + 0 is +0); otherwise the shortest text of
  // the double.
  value += 0.0;
  // The shortest text that reads back as the same double takes at most 24 characters, so the
  // buffer has room and the result needs no error check.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  group(code,
        std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

// The y and z codes follow from the x code: 10 gives 10, 20, 30 and 11 gives 11, 21, 31. The
// drawing is flat, so z is 0.
void DxfWriter::point(draw::Point p, int code) {
  number(code, p.x);
  number(code + 10, p.y);
  number(code + 20, 0);
}

void DxfWriter::line(std::string_view layer, draw::Point a, draw::Point b,
                     int colour) {
  group(0, "LINE");
  group(8, layer);
  // Without a group 62 the entity takes its layer's colour, so 0 is left out and not written.
  if (colour != 0) group(62, std::to_string(colour));
  point(a, 10);
  point(b, 11);
}

// The angles go out as given, so a caller with a clockwise arc must swap its ends first, or the
// rest of the circle is drawn.
void DxfWriter::arc(std::string_view layer, draw::Point centre, double radius,
                    double from, double to) {
  group(0, "ARC");
  group(8, layer);
  point(centre);
  number(40, radius);
  number(50, from);
  number(51, to);
}

void DxfWriter::closed_polyline(std::string_view layer,
                                std::span<const draw::Point> p) {
  group(0, "POLYLINE");
  group(8, layer);
  // Says that vertices follow; the reader then takes VERTEX entities until SEQEND. The closed flag
  // joins the last point to the first, so p need not repeat it.
  group(66, "1");
  point({0, 0});
  group(70, "1");  // closed
  for (const draw::Point& v : p) {
    group(0, "VERTEX");
    group(8, layer);
    point(v);
  }
  group(0, "SEQEND");
  group(8, layer);
}

void DxfWriter::text(std::string_view layer, draw::Point at, double h,
                     std::string_view utf8, Align align, double angle) {
  group(0, "TEXT");
  group(8, layer);
  point(at);
  number(40, h);
  group(1, dxf_text(utf8));
  if (angle != 0) number(50, angle);
  // With a group 72 other than 0 the text is placed by its second point, so `at` is written again
  // under code 11.
  if (align != Align::kLeft) {
    group(72, align == Align::kCentre ? "1" : "2");
    point(at, 11);  // the alignment point
  }
}

// Call it once and last: the buffer is moved out, and nothing written afterwards belongs to the
// document returned.
std::string DxfWriter::finish() {
  group(0, "ENDSEC");
  group(0, "EOF");
  return std::move(out_);
}

std::string dxf_text(std::string_view utf8) {
  std::string out;
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Keeps a sequence cut off at the end of the text from being read past its last byte when c[k]
    // is used below.
    n = std::min(n, utf8.size() - i);
    const std::string_view c = utf8.substr(i, n);
    i += n;
    if (n == 1) {
      if (b < 0x20 || b == 0x7F) {
        out += ' ';
      } else if (b == '%' && i < utf8.size() && utf8[i] == '%') {
        // "%%%" stands for one percent sign, so two take six: "5%%" becomes "5%%%%%%". A lone %
        // passes unchanged.
        out += "%%%%%%";
        ++i;
      } else {
        out += static_cast<char>(b);
      }
      continue;
    }
    if (text::utf8_text_to_cp932(c, bytes)) {
      out += bytes;
      continue;
    }
    // A character code page 932 lacks, by its code point.
    char32_t cp = 0;
    // The first byte gives the high bits and each later byte six more: E2 82 AC gives 2, then
    // 0x82, then 0x20AC, written as \U+20AC.
    if (n == 2) cp = b & 0x1Fu;
    if (n == 3) cp = b & 0x0Fu;
    if (n == 4) cp = b & 0x07u;
    for (std::size_t k = 1; k < n; ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(c[k]) & 0x3Fu);
    }
    char escape[16];
    const int m = std::snprintf(escape, sizeof escape, "\\U+%04X",
                                static_cast<unsigned>(cp));
    out.append(escape, static_cast<std::size_t>(m));
  }
  return out;
}

}  // namespace dxf
