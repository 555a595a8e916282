// The expected byte streams of the program's screens, put together from the
// texts of the boxes and prompts and the line-advance rules:
//   a record with carriage control ' ' is preceded by CR LF when its unit's
//   line is open, '0' by CR LF CR LF (CR LF when no line is open), and a
//   keep-line prompt leaves its line open and continued.
#ifndef DECKPROP_TESTS_E2E_SCREENS_H_
#define DECKPROP_TESTS_E2E_SCREENS_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace e2e {

inline const std::string kCrLf = "\r\n";
inline const std::string kClear = "\x1b[2J";

inline const std::string kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command.";
inline const std::string kStopText = "Stop - Program terminated.";

// Box lines; each record is its carriage control, one blank and the line.
// clang-format off
inline const std::initializer_list<std::string_view> kTitleBox = {
    "******************************",
    "*                            *",
    "*  スチール　デッキプレ－ト　*",
    "*  ソネリカーデッキプレート　*",
    "*      （断面性能計算）      *",
    "*    section properties of   *",
    "*  trapezoidal deck plates   *",
    "*                            *",
    "******************************",
};
inline const std::initializer_list<std::string_view> kMainMenuBox = {
    "*******************************",
    "*  1･･スチールデッキ　の計算　*",
    "*  2･･ソネリカーデッキの計算　*",
    "*  3･･終　了　　　　　　　　　*",
    "*******************************",
};
// clang-format on
// The prompt's record: its first blank is the carriage control.
inline const std::string kMenuPromptRecord =
    "  番号（1･･･3）を選んでください: ";

// A box written on a unit whose line is open: the first record has carriage
// control '0', the others ' ', and the layout's final record break adds an
// empty record (which leaves the line open).
inline std::string box_on_open_line(
    std::initializer_list<std::string_view> lines) {
  std::string s;
  bool first = true;
  for (std::string_view line : lines) {
    s += first ? "\r\n\r\n " : "\r\n ";
    s += line;
    first = false;
  }
  return s + kCrLf;  // the empty record
}

// The title screen up to the pause prompt: the first screen clear has no
// advance before it, and the title's '0' record then gets CR LF CR LF.
inline std::string title_screen() {
  return kClear + box_on_open_line(kTitleBox);
}

// The pause text, written outside the records: CR LF first (the line is
// open), then the text and CR LF.
inline std::string pause_text() { return kCrLf + kPauseText + kCrLf; }

// After the pause: the screen clear (CR LF first, the line being open) and
// the main-menu box.
inline std::string main_menu_screen() {
  return kCrLf + kClear + box_on_open_line(kMainMenuBox);
}

// A prompt record with carriage control ' ' on an open line.
inline std::string prompt_on_open_line(std::string_view record) {
  return kCrLf + std::string(record.substr(1));
}

}  // namespace e2e

#endif  // DECKPROP_TESTS_E2E_SCREENS_H_
