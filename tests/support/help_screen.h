// The help screen as users get it, once for every test that expects it: the
// menu's own test of the screen, the end-to-end picture, what the program's
// speech says and what the screen readers hear.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soundmenu::testing {

struct HelpLine {
  int row;
  int column;
  std::string_view text;  // as written, its blanks kept
};

inline constexpr HelpLine kHelpScreen[] = {
    {1, 10, "Help Screen"},
    {2, 5, "Key                 Usage"},
    {3, 1, "Space bar               Move or advance down the file list one line"},
    {4, 1, "Back space              move or advance up the file list one line"},
    {5, 1, "Tab key                 Jump forward one alphabetical group"},
    {6, 1, "Grave key               Jump backward one alphabetical group"},
    {7, 1, "ESC or Home key         Return to the beginning of the file list"},
    {8, 1, "End key                 Go to the end of the file list"},
    {9, 1, "Back slash key return to the last file that was highlighted"},
    {10, 1, "Arrow keys              Move up or down, jump forward or backward same as above"},
    {11, 1, "F1 = Help  F2 = Search  F3 = Repeat Search"},
    {13, 1, "A Joystick will work the same as the arrow keys"},
    {14, 1, "The bottom button of the joystick is the same as pressing the enter key"},
    {15, 1, "The top button of the Joystick is the same as pressing the Esc or home key"},
    {17, 1, "You may also type the name of a sound file.  The menu will scroll as"},
    {18, 1, "you type.  It may not be necessary to type the entire file name."},
    {19, 1, "Pressing enter will select the highlighted sound file or perform the "},
    {20, 1, "highlighted function."},
    {22, 1, "Please don't forget to start the program with a /n switch whenever"},
    {23, 1, "you add or remove a file from the directory"},
    {25, 15, "Press any key to continue"},
};

/// Rows 1 to 25 as the screen shows them, from column 1 to the end of each
/// line's text ("" for a row without one).
inline std::vector<std::string> helpRows() {
  std::vector<std::string> rows(25);
  for (const HelpLine& line : kHelpScreen)
    rows[static_cast<std::size_t>(line.row - 1)] =
        std::string(static_cast<std::size_t>(line.column - 1), ' ') + std::string(line.text);
  return rows;
}

/// The lines in the order they are written, each as written.
inline std::vector<std::string> helpLines() {
  std::vector<std::string> lines;
  for (const HelpLine& line : kHelpScreen) lines.emplace_back(line.text);
  return lines;
}

/// The lines as speech says them: without their blanks at the end.
inline std::vector<std::string> spokenHelpLines() {
  std::vector<std::string> lines = helpLines();
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

}  // namespace soundmenu::testing
