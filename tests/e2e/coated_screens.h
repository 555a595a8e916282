// The expected byte streams of the coated deck dialogue (main-menu choice 2)
// and of its report, put together from the texts of its boxes, prompts and
// records and from the rules by which records reach a unit:
//   - before a record comes the advance its carriage control asks for: '1'
//     CR LF FF BS SP CR; '0' CR LF CR LF, or CR LF when no line stands open;
//     ' ' CR LF, or nothing when no line stands open;
//   - a prompt leaves its line open and continued: the next record on that
//     unit gets no advance, and its carriage-control byte is written as text;
//   - a list write is one record: a blank carriage control, then the strings;
//   - with the keyboard redirected, reading an answer leaves the line state
//     as it is; on a terminal the read first ends an open line that is not
//     continued, the echo of Enter moves to a fresh line, and afterwards no
//     line stands open;
//   - at the end of the program the printer and then the console get CR LF
//     if their line is open.
// The report figures are those of the worked profile to six significant
// digits; where a field shows a seventh, or the six leave a digit open, the
// expected text has '#' for it, and '?' stands for a byte of a figure that
// is not checked at all.
#ifndef DECKPROP_TESTS_E2E_COATED_SCREENS_H_
#define DECKPROP_TESTS_E2E_COATED_SCREENS_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/screens.h"

namespace e2e::coated {

// The dialogue's boxes: each record is its carriage control, one blank and
// the line.  The fifth title line is this program's own notice.
// clang-format off
inline const std::initializer_list<std::string_view> kCoatedTitleBox = {
    "********************************",
    "*                              *",
    "*  ソネリカ－デッキの断面性能  *",
    "*    Ver. 4.20  AUG.10,1992    *",
    "*    相当板厚による断面計算    *",
    "*                              *",
    "********************************",
};
inline const std::initializer_list<std::string_view> kFollowUpBox = {
    "***********************************",
    "*  1･･再計算（板厚を変更する）    *",
    "*  2･･つぎの計算をする            *",
    "*  3･･終　了                      *",
    "***********************************",
};
// clang-format on

// List-write texts (the record's own blank carriage control comes before
// them) and prompt records (their first byte is the carriage control).
inline constexpr std::string_view kPrintQuestion =
    " 計算結果は、印字しますか？";
inline constexpr std::string_view kWrongGrade = " 材質が違います。！";
inline constexpr std::string_view kPrintPrompt =
    " 1･･･印字する 2･･･印字しない: ";
inline constexpr std::string_view kNamePrompt = "  デッキの種類(半角20字): ";
inline constexpr std::string_view kKindPrompt = " デッキの区分(DECK / KEYS): ";
inline constexpr std::string_view kGradePrompt = " 材質（例 ZPK80）: ";
inline constexpr std::string_view kFollowUpPrompt = "  番号 ( 1･･･3 ) を選択: ";
inline constexpr std::string_view kNewThicknessPrompt = "  板  厚 t(mm): ";
// t, W, H, B0, B1, B2, F0, D.
inline constexpr std::array<std::string_view, 8> kDimensionPrompts = {
    " 板  厚 t(mm): ",         " 働き幅 W(mm): ",       " 高さ H(mm): ",
    " 板幅（ピッチ）B0(mm): ", " 板幅（溝上）B1(mm): ", " 板幅（溝下）B2(mm): ",
    " 端部 F0(mm): ",          " 端部 D(mm) : ",
};

enum class Keyboard { kRedirected, kTerminal };

// One output unit: its line state and the bytes it has received.
class UnitModel {
 public:
  void record(char cc, std::string_view text) {
    if (continued_) {
      bytes_ += cc;
    } else if (cc == '1') {
      bytes_ += "\r\n\f\b \r";
    } else if (cc == '0') {
      bytes_ += open_ ? "\r\n\r\n" : "\r\n";
    } else if (open_) {
      bytes_ += "\r\n";
    }
    bytes_ += text;
    open_ = true;
    continued_ = false;
  }
  void prompt(std::string_view record_bytes) {
    record(record_bytes.front(), record_bytes.substr(1));
    continued_ = true;
  }
  void list(std::string_view text) { record(' ', text); }
  void empty() { record(' ', ""); }
  void clear() { list(kClear); }
  // A box layout: '0' on its first line, ' ' on the others, and the empty
  // record of its final record break.
  void box(std::initializer_list<std::string_view> lines) {
    char cc = '0';
    for (std::string_view line : lines) {
      record(cc, " " + std::string(line));
      cc = ' ';
    }
    empty();
  }
  // A line written outside the records (the pause text): CR LF first if the
  // line is open; the line state stays as it was.
  void notice(std::string_view text) {
    if (open_) bytes_ += kCrLf;
    bytes_ += text;
    bytes_ += kCrLf;
  }
  // An answer read through the console on a terminal, its echo included.
  void terminal_read(std::string_view line) {
    if (open_ && !continued_) bytes_ += kCrLf;
    continued_ = false;
    echo(line);
    open_ = false;
  }
  void echo(std::string_view line) {
    bytes_ += line;
    bytes_ += '\n';
  }
  // Records given as the bytes they make on a unit with no line open, which
  // start with a '0' record: on an open line that record gets one more
  // CR LF.
  void records_as_written(std::string_view fresh_unit_bytes) {
    if (continued_ || !fresh_unit_bytes.starts_with(kCrLf)) {
      throw std::logic_error("records that cannot be placed on this line");
    }
    if (open_) bytes_ += kCrLf;
    bytes_ += fresh_unit_bytes;
    open_ = true;
  }
  void close() {
    if (open_) bytes_ += kCrLf;
    open_ = false;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  bool open_ = false;
  bool continued_ = false;
};

// One report record: its carriage control and its text.
struct Record {
  char cc;
  std::string text;
};
using Records = std::vector<Record>;

inline std::string X(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// A field's text, checked against the field's width so that a mistyped
// expectation shows at once.
inline std::string F(const std::string& text, std::size_t width) {
  if (text.size() != width) {
    throw std::logic_error("field text \"" + text + "\" is not " +
                           std::to_string(width) + " bytes");
  }
  return text;
}

// The texts of the report's fields, as the fields show them.
struct ReportFigures {
  std::string name;  // A20
  bool keys = false;
  std::string T, W, H, B0, B1, B2, F0, D;   // F6.2 or F7.2, as laid out
  std::string Teq, T1, R1, H1;              // F7.3
  std::string AL1P, AL, A0, A0E;            // F9.4
  std::string CY0, CY0E, IX, IXE, ZX, ZXE;  // F8.4
  std::string IXS, IXSE, ZXS, ZXSE, IXM, IXME, ZXM, ZXME;  // F8.4
  std::string ALPHA, BETA, TH2, TH;                        // F8.5, degrees
  std::string tanTH, sinTH2, cosTH2, sinTH, cosTH;         // F8.5
  std::string AW, LWD, ASK, LSK, AS, LS;                   // F7.3, F8.3
  std::string A1, X1, A2, X2;                              // F8.4
};

// This program's notice behind the version on the heading's second record.
inline const std::string kHeadingNotice = "  相当断面による計算";

inline Records coated_report(const ReportFigures& f) {
  const Records heading = {
      {'0', X(6) + "＊＊＊ソネリカ－・デッキプレ－トの断面性能＊＊＊"},
      {' ', X(6) + "　　　Ver 4.20" + kHeadingNotice},
  };
  const Records dimensions = {
      {'0', X(6) + "寸法："},
      {'0', X(8) + "T: " + F(f.T, 6) + X(2) + "W: " + F(f.W, 7) + X(2) +
                "H:" + F(f.H, 6) + X(2) + "B0:" + F(f.B0, 7) + X(2) + "(mm)"},
      {' ', X(8) + "B1:" + F(f.B1, 6) + X(2) + "B2:" + F(f.B2, 7) + X(2) +
                "F:" + F(f.F0, 6) + X(2) + "D:" + X(2) + F(f.D, 6) + X(2) +
                "(mm)"},
  };
  const Record column_heads = {
      '0', X(8) + "***全断面有効時***" + X(4) + "***有効幅５０ｔ***"};
  auto width_pair = [](const std::string& area, const std::string& width,
                       bool per_w) {
    return Records{
        {'0', X(6) + (per_w ? "断面積（幅Ｗ当り）：" : "断面積（１枚当り）：") +
                  X(2) + F(area, 7) + X(3) + "(cm2)"},
        {' ', X(6) + (per_w ? "展開幅（幅Ｗ当り）：" : "展開幅（１枚当り）：") +
                  X(1) + F(width, 8) + X(3) + "(mm)"},
    };
  };

  Records r = heading;
  auto add = [&r](const Records& more) {
    r.insert(r.end(), more.begin(), more.end());
  };
  add({{'0', X(6) + "種類：" + X(2) + F(f.name, 20)}});
  add(dimensions);
  add({
      {'0', X(6) + "相当厚さ Teq      " + X(2) + F(f.Teq, 7) + X(3) + "(mm)"},
      {' ', X(6) + "相当板厚  T1      " + X(2) + F(f.T1, 7) + X(3) + "(mm)"},
      {' ', X(6) + "相当内径　R1      " + X(2) + F(f.R1, 7) + X(3) + "(mm)"},
      {' ', X(6) + "相当高さ　H1      " + X(2) + F(f.H1, 7) + X(3) + "(mm)"},
      {'0', X(6) + "断面性能（１ピッチ当り）:"},
      column_heads,
      {'0', X(8) + "AL1P:" + X(3) + F(f.AL1P, 9) + X(5) + "AL:" + F(f.AL, 9) +
                X(2) + "(mm)"},
      {' ', X(8) + "A0:  " + X(3) + F(f.A0, 9) + X(5) + "A0:" + F(f.A0E, 9) +
                X(2) + "(cm2)"},
      {' ', X(8) + "CY0: " + X(4) + F(f.CY0, 8) + X(5) + "CY0:" + F(f.CY0E, 8) +
                X(2) + "(cm)"},
      {' ', X(8) + "IX:  " + X(4) + F(f.IX, 8) + X(5) + "IX: " + F(f.IXE, 8) +
                X(2) + "(cm4)"},
      {' ', X(8) + "ZX:  " + X(4) + F(f.ZX, 8) + X(5) + "ZX: " + F(f.ZXE, 8) +
                X(2) + "(cm3)"},
      {'0', X(6) + "断面性能（１枚当り）："},
      column_heads,
      {'0', X(8) + "IX:  " + X(4) + F(f.IXS, 8) + X(5) + "IX:" + F(f.IXSE, 8) +
                X(2) + "(cm4)"},
      {' ', X(8) + "ZX:  " + X(4) + F(f.ZXS, 8) + X(5) + "ZX:" + F(f.ZXSE, 8) +
                X(2) + "(cm3)"},
      {'0', X(6) + "断面性能（１ｍ当り）："},
      column_heads,
      {'0', X(8) + "IX:  " + X(4) + F(f.IXM, 8) + X(5) + "IX:" + F(f.IXME, 8) +
                X(2) + "(cm4)"},
      {' ', X(8) + "ZX:  " + X(4) + F(f.ZXM, 8) + X(5) + "ZX:" + F(f.ZXME, 8) +
                X(2) + "(cm3)"},
  });
  add(heading);
  add({{'0', X(18) + "（技術計算デ－タ－）"}});
  add(dimensions);
  add({
      {'0', X(6) + "ALPHA :" + X(14) + F(f.ALPHA, 8) + X(3) + "(DEG)"},
      {' ', X(6) + "BETA  :" + X(14) + F(f.BETA, 8) + X(3) + "(DEG)"},
      {' ', X(6) + "2-THETA:" + X(13) + F(f.TH2, 8) + X(3) + "(DEG)"},
      {' ', X(6) + "THETA :" + X(14) + F(f.TH, 8) + X(3) + "(DEG)"},
      {'0', X(6) + "TAN-THETA:  " + X(9) + F(f.tanTH, 8) + X(3) + "(SYOUSU)"},
      {' ', X(6) + "SIN(2THETA):" + X(9) + F(f.sinTH2, 8) + X(3) + "(SYOUSU)"},
      {' ', X(6) + "COS(2THETA):" + X(9) + F(f.cosTH2, 8) + X(3) + "(SYOUSU)"},
      {' ', X(6) + "SIN(THETA ):" + X(9) + F(f.sinTH, 8) + X(3) + "(SYOUSU)"},
      {' ', X(6) + "COS(THETA ):" + X(9) + F(f.cosTH, 8) + X(3) + "(SYOUSU)"},
  });
  add(width_pair(f.AW, f.LWD, true));
  if (f.keys) add(width_pair(f.ASK, f.LSK, false));
  add(width_pair(f.AS, f.LS, false));
  add({
      {'0', X(6) + "みぞ断面の計算"},
      {'0', X(8) + "A1:" + F(f.A1, 8) + X(2) + "(cm2)" + X(4) +
                "X1:" + F(f.X1, 8) + X(2) + "(cm)"},
      {' ', X(8) + "A2:" + F(f.A2, 8) + X(2) + "(cm2)" + X(4) +
                "X2:" + F(f.X2, 8) + X(2) + "(cm)"},
      {' ', ""},
      {' ', ""},
      {' ', ""},
      {'1', ""},
  });
  return r;
}

// The records of a report up to and including the first one whose text
// holds `label`: what a report cut short by a failure has written.
inline Records records_through(const Records& records, std::string_view label) {
  Records r;
  for (const Record& record : records) {
    r.push_back(record);
    if (record.text.find(label) != std::string::npos) return r;
  }
  throw std::logic_error("no record holds the label");
}

// Labels of the width records: per working width, then per sheet.
inline const std::string kWidthPerW = "展開幅（幅Ｗ当り）：";
inline const std::string kWidthPerSheet = "展開幅（１枚当り）：";

// The answers that describe one deck.
struct ProfileAnswers {
  std::string name;
  std::string kind;
  std::array<std::string, 8> dimensions;  // t, W, H, B0, B1, B2, F0, D
  std::string grade;
};

// The worked profile: t 1.2, W 600, H 75, B0 200, B1 118, B2 58, F0 20,
// D 25, grade ZPK80.
inline ProfileAnswers zpk80_answers(std::string kind) {
  return {"SAMPLE DECK 75",
          std::move(kind),
          {"1.2", "600", "75", "200", "118", "58", "20", "25"},
          "ZPK80"};
}

// Its report, from the figures of the worked case (to six significant
// digits); the kind changes only the width figures.
inline ReportFigures zpk80_figures(bool keys) {
  ReportFigures f{
      .name = "SAMPLE DECK 75      ",
      .keys = keys,
      .T = "  1.20",
      .W = " 600.00",
      .H = " 75.00",
      .B0 = " 200.00",
      .B1 = "118.00",
      .B2 = "  58.00",
      .F0 = " 20.00",
      .D = " 25.00",
      .Teq = "   .044",
      .T1 = "  1.156",
      .R1 = "  1.222",
      .H1 = " 74.956",
      // 297.208 and 276.206 to six digits: 297.2075 to 297.2085, and so on.
      .AL1P = " 297.20##",
      .AL = " 276.20##",
      .A0 = "   3.4357",
      .A0E = "   3.1929",
      // 3.78785 to six digits leaves its fourth decimal 8 or 9.
      .CY0 = "  4.0480",
      .CY0E = "  3.787#",
      .IX = " 29.6934",
      .IXE = " 26.6873",
      .ZX = "  7.3354",
      .ZXE = "  7.0455",
      .IXS = " 89.0801",
      .IXSE = " 80.0618",
      .ZXS = " 22.0061",
      .ZXSE = " 21.1365",
      .IXM = "148.46##",
      .IXME = "133.43##",
      .ZXM = " 36.6768",
      .ZXME = " 35.2275",
      .ALPHA = "21.801##",
      .BETA = "  .85120",
      .TH2 = "67.347##",
      .TH = "33.673##",
      .tanTH = "  .66625",
      .sinTH2 = "  .92286",
      .cosTH2 = "  .38514",
      .sinTH = "  .55446",
      .cosTH = "  .83221",
      // 10.6995 to six digits rounds to 10.699 or 10.700.
      .AW = " 10.###",
      .LWD = " 891.625",
      .ASK = "",
      .LSK = "",
      .AS = " 11.213",
      .LS = " 934.429",
      .A1 = " 64.0584",
      .X1 = "  3.2029",
      .A2 = " 81.7704",
      .X2 = "  4.0885",
  };
  if (keys) {
    // 2080.46, 24.9655, 2130.46, 25.5655, 2271.87, 27.2624.
    f.AW = " 24.96#";
    f.LWD = "2080.4##";
    f.ASK = " 25.56#";
    f.LSK = "2130.4##";
    f.AS = " 27.262";
    f.LS = "2271.8##";
  }
  return f;
}

// Leaves a figure open: each of its bytes matches anything.
inline void open_figure(std::string& figure) {
  figure.assign(figure.size(), '?');
}

// The report's layout with every field left open, to be filled in where a
// figure is known.
inline ReportFigures open_figures(bool keys) {
  ReportFigures f = zpk80_figures(keys);
  for (std::string* figure :
       {&f.name,  &f.T,      &f.W,      &f.H,     &f.B0,    &f.B1,   &f.B2,
        &f.F0,    &f.D,      &f.Teq,    &f.T1,    &f.R1,    &f.H1,   &f.AL1P,
        &f.AL,    &f.A0,     &f.A0E,    &f.CY0,   &f.CY0E,  &f.IX,   &f.IXE,
        &f.ZX,    &f.ZXE,    &f.IXS,    &f.IXSE,  &f.ZXS,   &f.ZXSE, &f.IXM,
        &f.IXME,  &f.ZXM,    &f.ZXME,   &f.ALPHA, &f.BETA,  &f.TH2,  &f.TH,
        &f.tanTH, &f.sinTH2, &f.cosTH2, &f.sinTH, &f.cosTH, &f.AW,   &f.LWD,
        &f.ASK,   &f.LSK,    &f.AS,     &f.LS,    &f.A1,    &f.X1,   &f.A2,
        &f.X2}) {
    open_figure(*figure);
  }
  return f;
}

// The dialogue as a script: the input lines it is given, the bytes the
// screen should receive, and those of the printer.
class CoatedScript {
 public:
  // An answer and the output that stands just before it is typed.
  struct Typed {
    std::string tail;
    std::string line;
  };

  explicit CoatedScript(Keyboard keyboard = Keyboard::kRedirected)
      : keyboard_(keyboard) {}

  // From the program's start to the main-menu answer 2: title, pause, menu.
  void start() {
    screen_.clear();
    screen_.box(kTitleBox);
    pause();
    screen_.clear();
    screen_.box(kMainMenuBox);
    prompt(kMenuPromptRecord);
    answer("2");
  }
  // A calculation's screen clear and title box.
  void title() {
    screen_.clear();
    screen_.box(kCoatedTitleBox);
  }
  void print_choice(std::string_view line) {
    screen_.list(kPrintQuestion);
    prompt(kPrintPrompt);
    answer(line);
  }
  void name(std::string_view line) { ask(kNamePrompt, line); }
  void kind(std::string_view line) { ask(kKindPrompt, line); }
  void dimensions(const std::array<std::string, 8>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ask(kDimensionPrompts[i], lines[i]);
    }
  }
  void grade_prompt() {
    screen_.empty();
    prompt(kGradePrompt);
  }
  void grade(std::string_view line) {
    grade_prompt();
    answer(line);
  }
  // After a grade that is not in the table.
  void wrong_grade() {
    screen_.empty();
    screen_.list(kWrongGrade);
  }
  void profile(const ProfileAnswers& p) {
    name(p.name);
    kind(p.kind);
    dimensions(p.dimensions);
    grade(p.grade);
  }
  // Title, print choice and profile, each answered once.
  void calculation(std::string_view print, const ProfileAnswers& p) {
    title();
    print_choice(print);
    profile(p);
  }
  // The report on the screen: the clear, the records, the pause, the clear.
  void screen_report(const Records& records) {
    screen_.clear();
    for (const Record& r : records) screen_.record(r.cc, r.text);
    pause();
    screen_.clear();
  }
  // The same, with the records given as the bytes they make on a unit with
  // no line open.
  void screen_report(const std::string& fresh_unit_bytes) {
    screen_.clear();
    screen_.records_as_written(fresh_unit_bytes);
    pause();
    screen_.clear();
  }
  // The report on the printer; the screen is cleared twice and not paused.
  void printed_report(const Records& records) {
    for (const Record& r : records) printer_.record(r.cc, r.text);
    screen_.clear();
    screen_.clear();
  }
  // A report cut short by a failure: the records written before it.
  void report_cut_short(bool printing, const Records& records) {
    if (!printing) screen_.clear();
    UnitModel& unit = printing ? printer_ : screen_;
    for (const Record& r : records) unit.record(r.cc, r.text);
  }
  void follow_up_box() { screen_.box(kFollowUpBox); }
  void follow_up(std::string_view line) {
    prompt(kFollowUpPrompt);
    answer(line);
  }
  void new_thickness(std::string_view line) { ask(kNewThicknessPrompt, line); }
  // The end of the program: the printer is closed, then the console.
  void end() {
    printer_.close();
    screen_.close();
  }

  const std::string& input() const { return input_; }
  const std::string& screen() const { return screen_.bytes(); }
  const std::string& printer() const { return printer_.bytes(); }
  const std::vector<Typed>& typed() const { return typed_; }

 private:
  void prompt(std::string_view record) { screen_.prompt(record); }
  void ask(std::string_view record, std::string_view line) {
    screen_.empty();
    prompt(record);
    answer(line);
  }
  void answer(std::string_view line) {
    typed_.push_back({tail(), std::string(line)});
    input_ += line;
    input_ += '\n';
    if (keyboard_ == Keyboard::kTerminal) screen_.terminal_read(line);
  }
  // The pause text and its blank line, which is read without touching the
  // console's line state.
  void pause() {
    screen_.notice(kPauseText);
    typed_.push_back({tail(), ""});
    input_ += '\n';
    if (keyboard_ == Keyboard::kTerminal) screen_.echo("");
  }
  // What the output ends with so far, up to the last open figure.
  std::string tail() const {
    std::string_view bytes = screen_.bytes();
    if (bytes.size() > 48) bytes.remove_prefix(bytes.size() - 48);
    const std::size_t open = bytes.find_last_of("#?");
    if (open != std::string_view::npos) bytes.remove_prefix(open + 1);
    return std::string(bytes);
  }

  Keyboard keyboard_;
  UnitModel screen_;
  UnitModel printer_;
  std::string input_;
  std::vector<Typed> typed_;
};

// The bytes with control bytes and code page 932 bytes as escapes.
inline std::string escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\r') {
      s += "\\r";
    } else if (c == '\n') {
      s += "\\n";
    } else if (b < 0x20 || b >= 0x7f) {
      s += "\\x";
      s += kHex[b >> 4];
      s += kHex[b & 0xf];
    } else {
      s += c;
    }
  }
  return s;
}

// Compares byte for byte, '#' in the expected bytes matching any digit and
// '?' any byte; on a difference, shows the line where it starts.
inline ::testing::AssertionResult same_stream(std::string_view actual,
                                              std::string_view expected) {
  auto open_match = [](char e, char a) {
    return e == '?' || (e == '#' && a >= '0' && a <= '9');
  };
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() &&
         (actual[i] == expected[i] || open_match(expected[i], actual[i]))) {
    ++i;
  }
  if (i == actual.size() && i == expected.size()) {
    return ::testing::AssertionSuccess();
  }
  auto line_at = [i](std::string_view bytes) {
    const std::size_t from = std::min(i, bytes.size());
    const std::size_t begin = bytes.rfind('\n', from == 0 ? 0 : from - 1);
    const std::size_t start = begin == std::string_view::npos ? 0 : begin + 1;
    return escaped(bytes.substr(start, i - start + 40));
  };
  std::size_t line = 1;
  for (std::size_t k = 0; k < i && k < actual.size(); ++k) {
    if (actual[k] == '\n') ++line;
  }
  return ::testing::AssertionFailure()
         << "differs at byte " << i << " (line " << line << ") of "
         << actual.size() << " (expected " << expected.size() << ")"
         << "\n  actual:   " << line_at(actual)
         << "\n  expected: " << line_at(expected);
}

}  // namespace e2e::coated

#endif  // DECKPROP_TESTS_E2E_COATED_SCREENS_H_
