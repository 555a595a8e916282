#include "render/draw/label_layout.h"

#include <algorithm>

namespace draw {
namespace {

// Em widths: a byte that continues a UTF-8 sequence adds nothing, a Latin
// character 0.62 em, one of more bytes (kana, kanji, full-width) 1 em.
double width_in_ems(std::string_view utf8) {
  double ems = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      ems += 0.62;
    } else if (b >= 0xC0) {
      ems += 1.0;
    }
  }
  return ems;
}

constexpr double kAscent = 0.95;  // ems above the baseline
constexpr double kDescent = 0.3;  // ems below it

// Whether the segments p q and r s cross.
bool crosses(Point p, Point q, Point r, Point s) {
  const auto side = [](Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  return side(p, q, r) * side(p, q, s) < 0 && side(r, s, p) * side(r, s, q) < 0;
}

// Whether the segment a b comes within d of the box (the box grown by d
// on every side: a little more than d at its corners).
bool near_box(const Box& box, Point a, Point b, double d) {
  const Box g{box.x0 - d, box.y0 - d, box.x1 + d, box.y1 + d};
  const auto inside = [&](Point p) {
    return p.x > g.x0 && p.x < g.x1 && p.y > g.y0 && p.y < g.y1;
  };
  if (inside(a) || inside(b)) return true;
  const Point c[4] = {{g.x0, g.y0}, {g.x1, g.y0}, {g.x1, g.y1}, {g.x0, g.y1}};
  for (int i = 0; i < 4; ++i) {
    if (crosses(a, b, c[i], c[(i + 1) % 4])) return true;
  }
  return false;
}

}  // namespace

Box text_box(std::string_view utf8, double size, const LabelPlace& place) {
  const double w = width_in_ems(utf8) * size;
  const double start = place.anchor == "start" ? 0
                       : place.anchor == "end" ? -w
                                               : -w / 2;
  // Along the text: start .. start + w; across it: -descent .. ascent.
  const double a0 = start, a1 = start + w;
  const double c0 = -kDescent * size, c1 = kAscent * size;
  if (place.rotate == 0) {
    return {place.at.x + a0, place.at.y + c0, place.at.x + a1, place.at.y + c1};
  }
  // Reading upwards: along is +y, the glyphs' tops point to -x.
  return {place.at.x - c1, place.at.y + a0, place.at.x - c0, place.at.y + a1};
}

void LabelLayout::line(Point a, Point b, double half_width) {
  lines_.push_back({a, b, half_width});
}

void LabelLayout::box(const Box& b) { boxes_.push_back(b); }

bool LabelLayout::clear(std::string_view utf8, double size,
                        const LabelPlace& place) const {
  const Box t = text_box(utf8, size, place);
  const double c = clearance_;
  const bool meets_line = std::ranges::any_of(lines_, [&](const Line& l) {
    return near_box(t, l.a, l.b, l.half_width + c);
  });
  const bool meets_box = std::ranges::any_of(boxes_, [&](const Box& b) {
    return t.x0 < b.x1 + c && b.x0 - c < t.x1 && t.y0 < b.y1 + c &&
           b.y0 - c < t.y1;
  });
  return !meets_line && !meets_box;
}

LabelPlace LabelLayout::place(std::string_view utf8, double size,
                              const std::vector<LabelPlace>& places) {
  const auto found = std::ranges::find_if(
      places, [&](const LabelPlace& p) { return clear(utf8, size, p); });
  const LabelPlace chosen = found == places.end() ? places.front() : *found;
  box(text_box(utf8, size, chosen));
  return chosen;
}

}  // namespace draw
