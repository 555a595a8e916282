// The expected bytes of one output unit, written out record by record from
// the layouts: carriage control, blank runs, texts and fields, with the
// line state that decides the advance before each record ('1': CR LF FF BS
// SP CR; '0': CR LF CR LF on an open line, CR LF on a fresh one; ' ': CR LF
// on an open line, nothing on a fresh one; after a prompt nothing, and the
// carriage control is written as text).  A computed field is expected as w
// bytes of a right-aligned number with d decimals that agrees with a worked
// figure at the figure's significant digits.
#ifndef DECKPROP_TESTS_STEEL_DECK_EXPECTED_STREAM_H_
#define DECKPROP_TESTS_STEEL_DECK_EXPECTED_STREAM_H_

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace steel_deck::testing {

// One expected piece of the byte stream.
struct Piece {
  enum Kind { kBytes, kNumber, kRestOfLine } kind;
  std::string bytes{};   // kBytes
  int width = 0;         // kNumber: Fw.d
  int decimals = 0;      // kNumber
  std::string label{};   // kNumber: the quantity printed
  std::string figure{};  // kNumber: its worked figure; empty for any number
};

class ExpectedStream {
 public:
  // Figures by the labels that F() names; a label without one matches any
  // number.
  explicit ExpectedStream(std::map<std::string, std::string> figures = {})
      : figures_(std::move(figures)) {}

  // Starts a record with carriage control cc.
  ExpectedStream& rec(char cc) {
    if (line_continued_) {
      bytes(std::string(1, cc));
    } else if (cc == '1') {
      bytes("\r\n\f\b \r");
    } else if (cc == '0') {
      bytes(line_open_ ? "\r\n\r\n" : "\r\n");
    } else if (line_open_) {
      bytes("\r\n");
    }
    line_open_ = true;
    line_continued_ = false;
    return *this;
  }
  // A list write: a blank carriage control and the text.
  ExpectedStream& list(std::string_view text = {}) {
    return rec(' ').bytes(text);
  }
  // A prompt: its first byte is the carriage control; its line stays
  // continued.
  ExpectedStream& prompt(std::string_view text) {
    rec(text[0]).bytes(text.substr(1));
    line_continued_ = true;
    return *this;
  }
  // A keyboard read on the console: the line ends unless a prompt keeps it;
  // the echoed Enter leaves no line open.
  ExpectedStream& read() {
    if (line_open_ && !line_continued_) bytes("\r\n");
    line_continued_ = false;
    line_open_ = false;
    return *this;
  }
  // A line written outside the records (the pause text): any text.
  ExpectedStream& notice() {
    if (line_open_) bytes("\r\n");
    rest_of_line();
    return bytes("\r\n");
  }
  // Bytes a unit received from a whole report; the report leaves its line
  // open.
  ExpectedStream& report(std::string_view report_bytes) {
    line_open_ = true;
    return bytes(report_bytes);
  }

  ExpectedStream& x(int n) {
    return bytes(std::string(static_cast<std::size_t>(n), ' '));
  }
  ExpectedStream& bytes(std::string_view b) {
    if (pieces_.empty() || pieces_.back().kind != Piece::kBytes) {
      pieces_.push_back({Piece::kBytes});
    }
    pieces_.back().bytes += b;
    return *this;
  }
  // Fw.d printing the quantity `label`.
  ExpectedStream& F(int w, int d, const std::string& label) {
    const auto it = figures_.find(label);
    pieces_.push_back({Piece::kNumber,
                       {},
                       w,
                       d,
                       label,
                       it == figures_.end() ? "" : it->second});
    return *this;
  }
  // Any bytes up to the next CR.
  ExpectedStream& rest_of_line() {
    pieces_.push_back({Piece::kRestOfLine});
    return *this;
  }

  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  std::map<std::string, std::string> figures_;
  std::vector<Piece> pieces_;
  bool line_open_ = false;
  bool line_continued_ = false;
};

// Half a unit of the last digit of a figure written with a point.
inline double half_unit(std::string_view figure) {
  const std::size_t point = figure.find('.');
  const int decimals = point == std::string_view::npos
                           ? 0
                           : static_cast<int>(figure.size() - point - 1);
  return 0.5 * std::pow(10.0, -decimals);
}

// The digits before the point, without leading zeros.
inline int integer_digits(std::string_view number) {
  int n = 0;
  for (char c : number.substr(0, number.find('.'))) {
    if ((c >= '1' && c <= '9') || (n > 0 && c == '0')) ++n;
  }
  return n;
}

// Empty if `text` is a right-aligned Fw.d field (no '0' before the point)
// that agrees with the piece's figure, or any such field without a figure.
inline std::string check_number(std::string_view text, const Piece& p) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::string_view number =
      first == std::string_view::npos ? "" : text.substr(first);
  const std::size_t point = number.find('.');
  bool form = point != std::string_view::npos &&
              number.size() - point - 1 == static_cast<std::size_t>(p.decimals);
  for (std::size_t k = 0; form && k < number.size(); ++k) {
    const char c = number[k];
    form = k == point || std::isdigit(static_cast<unsigned char>(c)) ||
           (k == 0 && c == '-');
  }
  if (form && number.substr(number[0] == '-' ? 1 : 0, 2) == "0.") form = false;
  if (!form) return "not an F field: \"" + std::string(text) + "\"";
  if (p.figure.empty()) return "";
  // The field and the figure round one value to different places, so they
  // agree when their rounding intervals meet: the field 36.7285 stands for
  // the figure 36.728 as well as 36.729.  A field shows at most 7
  // significant digits.
  const double value = std::stod(std::string(number));
  const double figure = std::stod(p.figure);
  const double field_half_unit =
      0.5 * std::pow(10.0, -std::min(p.decimals, 7 - integer_digits(number)));
  if (std::fabs(value - figure) >
      (half_unit(p.figure) + field_half_unit) * (1 + 1e-12)) {
    return "\"" + std::string(text) + "\" does not round to " + p.figure;
  }
  return "";
}

// Compares the stream with the expected pieces; empty when they agree,
// otherwise the first difference and the bytes before it.
inline std::string compare(std::string_view actual,
                           const std::vector<Piece>& expected) {
  std::size_t at = 0;
  auto context = [&](std::size_t pos) {
    const std::size_t from = pos < 60 ? 0 : pos - 60;
    return " at byte " + std::to_string(pos) + ", after \"" +
           std::string(actual.substr(from, pos - from)) + "\"";
  };
  for (const Piece& p : expected) {
    switch (p.kind) {
      case Piece::kBytes:
        if (actual.substr(at, p.bytes.size()) != p.bytes) {
          return "expected \"" + p.bytes.substr(0, 80) + "\", got \"" +
                 std::string(actual.substr(
                     at, std::min<std::size_t>(p.bytes.size(), 80))) +
                 "\"" + context(at);
        }
        at += p.bytes.size();
        break;
      case Piece::kNumber: {
        const std::size_t w = static_cast<std::size_t>(p.width);
        if (at + w > actual.size()) return "the stream ends in " + p.label;
        const std::string problem = check_number(actual.substr(at, w), p);
        if (!problem.empty()) return p.label + ": " + problem + context(at);
        at += w;
        break;
      }
      case Piece::kRestOfLine: {
        const std::size_t end = actual.find('\r', at);
        if (end == std::string_view::npos) return "no line end" + context(at);
        at = end;
        break;
      }
    }
  }
  if (at != actual.size()) return "unexpected bytes" + context(at);
  return "";
}

}  // namespace steel_deck::testing

#endif  // DECKPROP_TESTS_STEEL_DECK_EXPECTED_STREAM_H_
