// The steel deck dialogue and its report as expected byte streams, put
// together from the texts of the boxes, prompts and report records and the
// record rules: a record's advance is chosen by its carriage control and its
// unit's line state, a keep-line prompt leaves its line open and continued,
// and with input from a file or a pipe the keyboard reads leave the line
// state alone, so the record after a prompt is written on the prompt's line
// with its carriage control as text.
#ifndef DECKPROP_TESTS_E2E_STEEL_SCREENS_H_
#define DECKPROP_TESTS_E2E_STEEL_SCREENS_H_

#include <array>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/screens.h"
#include "legacy/steel_deck/expected_stream.h"

namespace e2e::steel {

using steel_deck::testing::ExpectedStream;

// clang-format off
// The dialogue's title box; the fifth line is the program's own notice.
inline constexpr std::string_view kSteelTitleBox[] = {
    "******************************",
    "*                            *",
    "*  デッキプレ－トの断面性能  *",
    "*   Ver. 4.20  AUG.10,1992   *",
    "*       deckprop " DECKPROP_VERSION "       *",
    "*                            *",
    "******************************",
};
inline constexpr std::string_view kFollowUpBox[] = {
    "***********************************",
    "*  1･･再計算（板厚 t(mm)）をする  *",
    "*  2･･つぎの計算をする            *",
    "*  3･･終　了　　　　　　　　　　　*",
    "***********************************",
};
// clang-format on

// A list write; its text begins with a blank of its own.
inline constexpr std::string_view kPrintQuestion =
    " 計算結果は、印字しますか？";

// Prompt records: the first blank is the carriage control.
inline constexpr std::string_view kPrintPrompt =
    "  1･･･印字する  2･･･印字しない: ";
inline constexpr std::string_view kNamePrompt = "  デッキの種類(半角20字): ";
inline constexpr std::string_view kKindPrompt = "  デッキの区分(DECK / KEYS): ";
inline constexpr std::string_view kChoicePrompt =
    "  番号（1･･･3）を選んでください: ";
// t, W, H, B0, B1, B2, F0 and D, in the order they are asked.
inline constexpr std::string_view kDimensionPrompts[] = {
    "  板厚 t(mm): ",         "  働き幅 W(mm): ",
    "  高さ H(mm) : ",        "  板幅（ピッチ）B0(mm): ",
    "  板幅（溝上）B1(mm): ", "  板幅（溝下）B2(mm): ",
    "  端部 F0(mm): ",        "  端部 D(mm) : ",
};
inline constexpr std::string_view kTPrompt = kDimensionPrompts[0];

// A deck as typed, and its dimensions as the report prints them (t, W, H,
// B0, B1, B2, F0, D in F6.2, F7.2, F6.2, F7.2, F6.2, F7.2, F6.2, F6.2).
struct Profile {
  std::string_view name;
  std::string_view kind;
  std::array<std::string_view, 8> answers;
  std::array<std::string_view, 8> fields;
};

// The A20 deck name as stored: the first 20 bytes typed, blank-filled.
inline std::string name_field(std::string_view typed) {
  std::string name(typed.substr(0, 20));
  name.resize(20, ' ');
  return name;
}

// One element of a report record.
struct Element {
  enum Kind { kEnd, kBlanks, kText, kField, kName, kDimension } kind = kEnd;
  int n = 0;                 // kBlanks: how many; kDimension: 0 (t) to 7 (D)
  std::string_view text{};   // kText
  int width = 0;             // kField: Fw.d
  int decimals = 0;          // kField
  std::string_view label{};  // kField: the quantity printed
};
constexpr Element X(int n) { return {Element::kBlanks, n}; }
constexpr Element T(std::string_view text) { return {Element::kText, 0, text}; }
constexpr Element F(int w, int d, std::string_view label) {
  return {Element::kField, 0, {}, w, d, label};
}
constexpr Element A20() { return {Element::kName}; }
constexpr Element Dim(int i) { return {Element::kDimension, i}; }

// A record: its carriage control and its elements.
struct Record {
  char cc;
  std::array<Element, 16> elements;
};

// The report's own notice after the version on the heading's second record.
inline constexpr std::string_view kReportNotice =
    " (deckprop " DECKPROP_VERSION ")";

// clang-format off
inline constexpr Record kHeading[] = {
    {'1', {X(6), T("＊＊＊スチ―ル・デッキプレ－トの断面性能＊＊＊")}},
    {' ', {X(6), T("   Ver 4.20"), T(kReportNotice)}},
};
inline constexpr Record kNameRecord[] = {
    {'0', {X(6), T("種類："), X(2), A20()}},
};
inline constexpr Record kDimensionRecords[] = {
    {'0', {X(6), T("寸法：")}},
    {'0', {X(8), T("T: "), Dim(0), X(2), T("W: "), Dim(1), X(2), T("H:"), Dim(2), X(2), T("B0:"), Dim(3), X(2), T("(mm)")}},
    {' ', {X(8), T("B1:"), Dim(4), X(2), T("B2:"), Dim(5), X(2), T("F:"), Dim(6), X(2), T("D:"), X(2), Dim(7), X(2), T("(mm)")}},
};
inline constexpr Record kPerPitchTitle[] = {{'0', {X(6), T("断面性能（１ピッチ当り）：")}}};
inline constexpr Record kPerSheetTitle[] = {{'0', {X(6), T("断面性能（１枚当り）：")}}};
inline constexpr Record kPerMetreTitle[] = {{'0', {X(6), T("断面性能（１ｍ当り）：")}}};
inline constexpr Record kColumnHeading[] = {
    {'0', {X(8), T("***全断面有効時***"), X(4), T("***有効幅５０Ｔ***")}},
};
inline constexpr Record kPerPitch[] = {
    {'0', {X(8), T("AL1P:"), X(3), F(9, 4, "AL1P"), X(5), T("AL:"), F(9, 4, "AL"), X(2), T("(mm)")}},
    {' ', {X(8), T("A0:  "), X(4), F(8, 4, "A0"), X(5), T("A0:"), F(9, 4, "A0E"), X(2), T("(cm2)")}},
    {' ', {X(8), T("CY0: "), X(4), F(8, 4, "CY0"), X(5), T("CY0:"), F(8, 4, "CY0E"), X(2), T("(cm)")}},
    {' ', {X(8), T("IX:  "), X(4), F(8, 4, "IX"), X(5), T("IX: "), F(8, 4, "IXE"), X(2), T("(cm4)")}},
    {' ', {X(8), T("ZX:  "), X(4), F(8, 4, "ZX"), X(5), T("ZX: "), F(8, 4, "ZXE"), X(2), T("(cm3)")}},
};
inline constexpr Record kPerSheet[] = {
    {'0', {X(8), T("IX:  "), X(4), F(8, 4, "IXS"), X(5), T("IX:"), F(8, 4, "IXSE"), X(2), T("(cm4)")}},
    {' ', {X(8), T("ZX:  "), X(4), F(8, 4, "ZXS"), X(5), T("ZX:"), F(8, 4, "ZXSE"), X(2), T("(cm3)")}},
};
inline constexpr Record kPerMetre[] = {
    {'0', {X(8), T("IX:  "), X(4), F(8, 4, "IXM"), X(5), T("IX:"), F(8, 4, "IXME"), X(2), T("(cm4)")}},
    {' ', {X(8), T("ZX:  "), X(4), F(8, 4, "ZXM"), X(5), T("ZX:"), F(8, 4, "ZXME"), X(2), T("(cm3)")}},
};
inline constexpr Record kTechnicalTitle[] = {{'0', {X(18), T("（技術計算デ－タ－）")}}};
inline constexpr Record kAngles[] = {
    {'0', {X(6), T("ALPHA :"),  X(14), F(8, 5, "ALPHA"), X(3), T("(DEG)")}},
    {' ', {X(6), T("BETA  :"),  X(14), F(8, 5, "BETA"),  X(3), T("(DEG)")}},
    {' ', {X(6), T("2-THETA:"), X(13), F(8, 5, "TH2"),   X(3), T("(DEG)")}},
    {' ', {X(6), T("THETA :"),  X(14), F(8, 5, "TH"),    X(3), T("(DEG)")}},
};
inline constexpr Record kTrigonometry[] = {
    {'0', {X(6), T("TAN-THETA:  "), X(9), F(8, 5, "tan"),  X(3), T("(SYOUSU)")}},
    {' ', {X(6), T("SIN(2THETA):"), X(9), F(8, 5, "sin2"), X(3), T("(SYOUSU)")}},
    {' ', {X(6), T("COS(2THETA):"), X(9), F(8, 5, "cos2"), X(3), T("(SYOUSU)")}},
    {' ', {X(6), T("SIN(THETA ):"), X(9), F(8, 5, "sin"),  X(3), T("(SYOUSU)")}},
    {' ', {X(6), T("COS(THETA ):"), X(9), F(8, 5, "cos"),  X(3), T("(SYOUSU)")}},
};
inline constexpr Record kPerWorkingWidth[] = {
    {'0', {X(6), T("断面積（幅Ｗ当り）："),  X(2), F(7, 3, "AW"),  X(3), T("(cm2)")}},
    {' ', {X(6), T("展開幅（幅Ｗ当り）："), X(1), F(8, 3, "LWD"), X(3), T("(mm)")}},
};
// KEYS only, the figures of the first per-sheet count.
inline constexpr Record kFirstPerSheet[] = {
    {'0', {X(6), T("断面積（１枚当り）："),  X(2), F(7, 3, "ASK"), X(3), T("(cm2)")}},
    {' ', {X(6), T("展開幅（１枚当り）："), X(1), F(8, 3, "LSK"), X(3), T("(mm)")}},
};
inline constexpr Record kPerSheetFigures[] = {
    {'0', {X(6), T("断面積（１枚当り）："),  X(2), F(7, 3, "AS"), X(3), T("(cm2)")}},
    {' ', {X(6), T("展開幅（１枚当り）："), X(1), F(8, 3, "LS"), X(3), T("(mm)")}},
};
inline constexpr Record kGroove[] = {
    {'0', {X(6), T("みぞ断面の計算")}},
    {'0', {X(8), T("A1:"), F(8, 4, "A1"), X(2), T("(cm2)"), X(4), T("X1:"), F(8, 4, "X1"), X(2), T("(cm)")}},
    {' ', {X(8), T("A2:"), F(8, 4, "A2"), X(2), T("(cm2)"), X(4), T("X2:"), F(8, 4, "X2"), X(2), T("(cm)")}},
    {' ', {}},
    {' ', {}},
    {' ', {}},
};
// clang-format on

// Writes records of a report of p; a field's label is prefixed by `prefix`,
// so that the reports of one run can carry figures of their own.
inline void write_records(ExpectedStream& e, std::span<const Record> records,
                          const Profile& p, const std::string& prefix) {
  for (const Record& r : records) {
    e.rec(r.cc);
    for (const Element& el : r.elements) {
      switch (el.kind) {
        case Element::kEnd:
          break;
        case Element::kBlanks:
          e.x(el.n);
          break;
        case Element::kText:
          e.bytes(el.text);
          break;
        case Element::kField:
          e.F(el.width, el.decimals, prefix + std::string(el.label));
          break;
        case Element::kName:
          e.bytes(name_field(p.name));
          break;
        case Element::kDimension:
          e.bytes(p.fields[static_cast<std::size_t>(el.n)]);
          break;
      }
    }
  }
}

// How much of a report is written.
enum class Extent {
  kWhole,
  // Up to the per-sheet figures that both kinds print: the last root of the
  // per-sheet developed width fails there.
  kUntilPerSheetFigures,
};

// The records of one report of p, page 1 and page 2.
inline void write_report(ExpectedStream& e, const Profile& p,
                         const std::string& prefix = "",
                         Extent extent = Extent::kWhole) {
  const std::span<const Record> page1[] = {
      kHeading,       kNameRecord,    kDimensionRecords, kPerPitchTitle,
      kColumnHeading, kPerPitch,      kPerSheetTitle,    kColumnHeading,
      kPerSheet,      kPerMetreTitle, kColumnHeading,    kPerMetre,
  };
  const std::span<const Record> page2[] = {
      kHeading, kTechnicalTitle, kDimensionRecords,
      kAngles,  kTrigonometry,   kPerWorkingWidth,
  };
  for (auto records : page1) write_records(e, records, p, prefix);
  for (auto records : page2) write_records(e, records, p, prefix);
  if (p.kind == "KEYS") write_records(e, kFirstPerSheet, p, prefix);
  if (extent != Extent::kWhole) return;
  write_records(e, kPerSheetFigures, p, prefix);
  write_records(e, kGroove, p, prefix);
}

// One keystroke of a terminal run: wait until the output ends with
// `wait_for`, then type `typed`.
struct Keystroke {
  std::string wait_for;
  std::string typed;
};

// The streams of one run of the program that goes through the steel deck
// dialogue, built answer by answer; the answers make up the input.
class SteelRun {
 public:
  // terminal: the keyboard and the screen are one terminal, so each read
  // ends the prompt's line and the typed answer is echoed.
  explicit SteelRun(std::map<std::string, std::string> figures = {},
                    bool terminal = false)
      : screen_(figures), printer_(figures), terminal_(terminal) {}

  const ExpectedStream& screen() const { return screen_; }
  const ExpectedStream& printer() const { return printer_; }
  const std::string& input() const { return input_; }
  const std::vector<Keystroke>& keystrokes() const { return keystrokes_; }

  // Title, pause (a blank line), main menu and its answer 1.
  SteelRun& start() {
    screen_.list(kClear);
    box({e2e::kTitleBox.begin(), e2e::kTitleBox.size()});
    pause();
    screen_.list(kClear);
    box({kMainMenuBox.begin(), kMainMenuBox.size()});
    return answer(kMenuPromptRecord, "1");
  }

  // The dialogue's title box and the print question, asked once per answer.
  SteelRun& calculation(std::initializer_list<std::string_view> print_answers) {
    screen_.list(kClear);
    box(kSteelTitleBox);
    for (std::string_view a : print_answers) {
      screen_.list(kPrintQuestion);
      answer(kPrintPrompt, a);
    }
    return *this;
  }

  // The deck name, the kind (after the rejected kinds), and the first
  // `dimensions` dimensions; each after an empty record.
  SteelRun& profile(const Profile& p,
                    std::initializer_list<std::string_view> rejected_kinds = {},
                    std::size_t dimensions = 8) {
    ask(kNamePrompt, p.name);
    for (std::string_view k : rejected_kinds) ask(kKindPrompt, k);
    ask(kKindPrompt, p.kind);
    for (std::size_t i = 0; i < dimensions; ++i) {
      ask(kDimensionPrompts[i], p.answers[i]);
    }
    return *this;
  }

  // An empty record and a prompt that finds the input at its end.
  SteelRun& unanswered(std::string_view prompt) {
    screen_.list();
    screen_.prompt(prompt);
    return *this;
  }

  // The screen cleared, the report on it, then the pause; a report cut
  // short by a failure is the last thing written.
  SteelRun& screen_report(const Profile& p, const std::string& prefix = "",
                          Extent extent = Extent::kWhole) {
    screen_.list(kClear);
    write_report(screen_, p, prefix, extent);
    if (extent == Extent::kWhole) pause();
    return *this;
  }

  // The report on the printer, then the screen cleared.
  SteelRun& printed_report(const Profile& p, const std::string& prefix = "",
                           Extent extent = Extent::kWhole) {
    write_report(printer_, p, prefix, extent);
    printed_ = true;
    if (extent == Extent::kWhole) screen_.list(kClear);
    return *this;
  }

  // The follow-up box, and its prompt once per answer.
  SteelRun& follow_up(std::initializer_list<std::string_view> answers) {
    screen_.list(kClear);
    box(kFollowUpBox);
    for (std::string_view a : answers) answer(kChoicePrompt, a);
    return *this;
  }

  // Follow-up answer 1: the thickness alone is asked.
  SteelRun& new_thickness(std::string_view t) { return ask(kTPrompt, t); }

  // The end of the program: each unit with an open line gets CR LF, the
  // printer first. With redirected input the console line is always open;
  // on a terminal the last read has ended it.
  SteelRun& end() {
    if (printed_) printer_.bytes(kCrLf);
    if (!terminal_) screen_.bytes(kCrLf);
    return *this;
  }

 private:
  // A box: its first record with carriage control '0', the others ' ', each
  // one blank and the line; then an empty record.
  void box(std::span<const std::string_view> lines) {
    bool first = true;
    for (std::string_view line : lines) {
      screen_.rec(first ? '0' : ' ').x(1).bytes(line);
      first = false;
    }
    screen_.list();
  }

  // The pause text, written outside the records on the open line, and its
  // blank answer line.
  void pause() {
    const std::string text = kCrLf + kPauseText + kCrLf;
    screen_.bytes(text);
    input_ += '\n';
    keystrokes_.push_back({tail(), "\n"});
    if (terminal_) screen_.bytes("\n");
  }

  // A prompt and its answer.
  SteelRun& answer(std::string_view prompt, std::string_view typed) {
    screen_.prompt(prompt);
    input_.append(typed).append("\n");
    keystrokes_.push_back({tail(), std::string(typed) + "\n"});
    if (terminal_) screen_.read().bytes(typed).bytes("\n");
    return *this;
  }

  // The bytes expected since the last number field. The program waits for
  // the next answer once the output ends with them; a prompt that repeats
  // would be found before its repetition, but not with the echo of the
  // answer before it.
  std::string tail() const { return screen_.pieces().back().bytes; }

  // An empty record, a prompt and its answer.
  SteelRun& ask(std::string_view prompt, std::string_view typed) {
    screen_.list();
    return answer(prompt, typed);
  }

  ExpectedStream screen_;
  ExpectedStream printer_;
  bool terminal_;
  bool printed_ = false;
  std::string input_;
  std::vector<Keystroke> keystrokes_;
};

}  // namespace e2e::steel

#endif  // DECKPROP_TESTS_E2E_STEEL_SCREENS_H_
