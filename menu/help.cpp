// The help screen (F1): a key reference over the whole screen, written
// through the console path so that a screen reader reads it, until a key.
#include <string_view>

#include "menu/key_input.h"
#include "menu/search.h"
#include "screen/header.h"

namespace soundmenu {

namespace {

// A line without a place of its own begins where the line end of the one
// before left the cursor; `row` is where it lands.
struct HelpLine {
  int row;
  int column;
  bool placedFirst;
  std::string_view text;
};

constexpr HelpLine kHelpLines[] = {
    // Heading.
    {1, 10, true, "Help Screen"},
    // Column titles: "Usage" above the descriptions at column 25.
    {2, 5, true, "Key                 Usage"},
    // Keys and what they do, the descriptions at column 25.
    {3, 1, false, "Space bar               Move or advance down the file list one line"},
    {4, 1, false, "Back space              move or advance up the file list one line"},
    {5, 1, false, "Tab key                 Jump forward one alphabetical group"},
    {6, 1, false, "Grave key               Jump backward one alphabetical group"},
    {7, 1, false, "ESC or Home key         Return to the beginning of the file list"},
    {8, 1, false, "End key                 Go to the end of the file list"},
    // The one key whose description follows a single blank.
    {9, 1, false, "Back slash key return to the last file that was highlighted"},
    {10, 1, false, "Arrow keys              Move up or down, jump forward or backward same as above"},
    // Function keys.
    {11, 1, false, "F1 = Help  F2 = Search  F3 = Repeat Search"},
    // Joystick.
    {13, 1, true, "A Joystick will work the same as the arrow keys"},
    {14, 1, false, "The bottom button of the joystick is the same as pressing the enter key"},
    {15, 1, false, "The top button of the Joystick is the same as pressing the Esc or home key"},
    // Type-ahead and Enter.
    {17, 1, true, "You may also type the name of a sound file.  The menu will scroll as"},
    {18, 1, false, "you type.  It may not be necessary to type the entire file name."},
    {19, 1, false, "Pressing enter will select the highlighted sound file or perform the "},
    {20, 1, false, "highlighted function."},
    // The rebuild switch.
    {22, 1, true, "Please don't forget to start the program with a /n switch whenever"},
    {23, 1, false, "you add or remove a file from the directory"},
};

constexpr std::string_view kContinuePrompt = "Press any key to continue";
constexpr int kContinueRow = 25;
constexpr int kContinueColumn = 15;

void writeHelpLines(Screen& screen) {
  for (const HelpLine& line : kHelpLines) {
    if (line.placedFirst) screen.placeCursor(line.row, line.column);
    screen.writeConsole(line.text, true);
  }
}

}  // namespace

Step helpScreen(Context& ctx) {
  Screen& screen = ctx.screen();
  screen.clear();
  writeHelpLines(screen);
  screen.placeCursor(kContinueRow, kContinueColumn);
  screen.clearRestOfRow();
  screen.writeConsole(kContinuePrompt);
  waitForKey(ctx);
  screen.clear();
  drawHeader(screen, ctx.state.colours, HeaderForm::AfterHelp);
  return Step::Redraw;
}

}  // namespace soundmenu
