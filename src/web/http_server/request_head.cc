#include "web/http_server/request_head.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/ascii_case.h"
#include "web/http_server/server.h"
#include "web/serve/api.h"

namespace http_server {
namespace {

// Whether the line begins with the name (lower case, ending in ':'), in
// any case.
bool named(std::string_view line, std::string_view name) {
  return line.size() >= name.size() &&
         std::equal(name.begin(), name.end(), line.begin(),
                    [](char n, char c) { return n == text::ascii_lower(c); });
}

// The value of a header line whose name is `name`: from after its colon,
// without the blanks before it, to the line's end (CR LF or LF).
std::string_view value_of(std::string_view line, std::string_view name) {
  line.remove_prefix(name.size());
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The value without the blanks at its end, as httplib takes it.
std::string_view trimmed(std::string_view value) {
  const std::size_t end = value.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view()
                                       : value.substr(0, end + 1);
}

// Calls `each` with every header line of the head (after its request line),
// up to the blank line that ends it.
template <typename Each>
void for_each_header(std::string_view head, const Each& each) {
  for (std::size_t at = head.find('\n'); at != std::string_view::npos;
       at = head.find('\n', at + 1)) {
    const std::string_view line = head.substr(at + 1);
    if (line.empty() || line.front() == '\n' || line.starts_with("\r\n")) {
      return;
    }
    each(line);
  }
}

// The leading digits of a length, after an optional '+'; false for none,
// or one too large to be a size.
bool leading_number(std::string_view text, std::size_t& number) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  number = 0;
  bool any = false;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    const std::size_t digit = static_cast<std::size_t>(c - '0');
    if (number > (static_cast<std::size_t>(-1) - digit) / 10) {
      number = static_cast<std::size_t>(-1);
      return false;
    }
    number = number * 10 + digit;
    any = true;
  }
  return any;
}

// Whether the head's Content-Length is over the limit on a body.
bool body_too_large(std::string_view head) {
  bool too_large = false;
  for_each_header(head, [&](std::string_view line) {
    if (!named(line, "content-length:")) return;
    std::size_t length = 0;
    const std::string_view value = value_of(line, "content-length:");
    if ((!leading_number(value, length) &&
         length == static_cast<std::size_t>(-1)) ||
        length > serve::kMaxBodyBytes) {
      too_large = true;
    }
  });
  return too_large;
}

// Whether the head has a header line that gives its request a body.
bool has_body_header(std::string_view head) {
  bool has = false;
  for_each_header(head, [&](std::string_view line) {
    has = has || named(line, "content-length:") ||
          named(line, "transfer-encoding:");
  });
  return has;
}

}  // namespace

bool HeadReader::take(const char* bytes, std::size_t& n) {
  // Bytes of these that the head may still take.
  const std::size_t room = std::min(n, kMaxHeadBytes - bytes_);
  std::size_t i = 0;
  bool blank_line = false;
  for (; i < room && !blank_line; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      blank_line = last_ == '\n';
      line_ended_ = true;
      last_ = '\n';
    } else if (c != '\r' || last_ != '\n') {
      // A CR just after a line's LF leaves it standing: CR LF CR LF and
      // LF LF both end the head.
      last_ = c;
    }
  }
  head_.append(bytes, i);
  bytes_ += i;
  if (!blank_line) return i == n;  // short of room: the head is too long
  ended_ = true;
  no_body_ = !has_body_header(head_) || body_too_large(head_);
  n = i;
  return true;
}

BodyFraming body_framing(std::string_view head) {
  BodyFraming framing;
  bool length_seen = false;
  bool coding_seen = false;
  for_each_header(head, [&](std::string_view line) {
    if (named(line, "transfer-encoding:")) {
      // httplib reads a body in chunks when the first Transfer-Encoding
      // is "chunked" alone, in any case; any other it cannot read.
      framing.chunked =
          framing.chunked ||
          (!coding_seen &&
           text::equal_ignoring_case(
               trimmed(value_of(line, "transfer-encoding:")), "chunked"));
      framing.unreadable = framing.unreadable || !framing.chunked;
      coding_seen = true;
    } else if (named(line, "expect:")) {
      framing.expects_continue =
          framing.expects_continue ||
          trimmed(value_of(line, "expect:")) == "100-continue";
    } else if (!length_seen && named(line, "content-length:")) {
      length_seen = true;
      (void)leading_number(value_of(line, "content-length:"), framing.length);
    }
  });
  return framing;
}

}  // namespace http_server
