/*
 * Builds indented SVG markup in one string. Each element begins in start, which leaves its tag
 * unfinished so that the caller can end it as a container, an empty element or a text holder.
 * Attribute values and text pass through xml_escape, while tag and attribute names are written as
 * given. Calls to open and close must pair up, as they share the depth that sets the indent.
 */
#include "render/draw/svg_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "text/utf8.h"

namespace draw {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of s, or 0: the two
// non-characters that XML does not allow are not.
std::size_t utf8_sequence(std::string_view s) {
  const text::Utf8Char c = text::utf8_char(s);
  if (c.code_point == 0xFFFE || c.code_point == 0xFFFF) return 0;
  return c.length;
}

}  // namespace

std::string xml_escape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const char c = utf8.front();
    const std::size_t n = utf8_sequence(utf8);
    // Just the one bad byte is replaced, so reading resumes at the byte after it.
    if (n == 0) {
      out += kReplacement;
      utf8.remove_prefix(1);
      continue;
    }
    if (n == 1) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        default:
          // Tab and newline fall here too, so they also become U+FFFD.
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out += kReplacement;
          } else {
            out += c;
          }
      }
    } else {
      out.append(utf8.substr(0, n));
    }
    utf8.remove_prefix(n);
  }
  return out;
}

std::string svg_number(double v) {
  if (!std::isfinite(v)) return "0";
  // + 0.0 makes a negative zero positive: no "-0".
  const double rounded = std::round(v * 1000) / 1000 + 0.0;
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded,
                                       std::chars_format::fixed, 3);
  // With three decimals, 64 characters run out from about 1e60, and such a value is written as
  // "0".
  if (ec != std::errc{}) return "0";
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  while (text.back() == '0') text.remove_suffix(1);
  // The zeros stop at the point, so 100.000 becomes "100." and then "100", while 12.500 ends as
  // "12.5".
  if (text.back() == '.') text.remove_suffix(1);
  return std::string(text);
}

void SvgWriter::start(std::string_view tag,
                      std::initializer_list<Attribute> attributes) {
  out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  out_ += '<';
  out_ += tag;
  for (const Attribute& a : attributes) {
    out_ += ' ';
    out_ += a.name;
    out_ += "=\"";
    out_ += xml_escape(a.value);
    out_ += '"';
  }
}

void SvgWriter::open(std::string_view tag,
                     std::initializer_list<Attribute> attributes) {
  start(tag, attributes);
  out_ += ">\n";
  ++depth_;
}

void SvgWriter::close(std::string_view tag) {
  // Stepping back first puts the end tag level with its opening tag.
  --depth_;
  out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  out_ += "</";
  out_ += tag;
  out_ += ">\n";
}

void SvgWriter::element(std::string_view tag,
                        std::initializer_list<Attribute> attributes) {
  start(tag, attributes);
  out_ += "/>\n";
}

void SvgWriter::text_element(std::string_view tag,
                             std::initializer_list<Attribute> attributes,
                             std::string_view text) {
  start(tag, attributes);
  // No line break goes round the text, so no white space is added to it.
  out_ += '>';
  out_ += xml_escape(text);
  out_ += "</";
  out_ += tag;
  out_ += ">\n";
}

}  // namespace draw
