/*
 * Writes the heading in the highlight colour and leaves the normal colour in force for what
 * follows.
 */
#include "screen/header.h"

namespace soundmenu {

namespace {
constexpr const char* kHeader = "File List";
}

void setNormalColour(Screen& screen, const Colours& colours) {
  screen.setColour(colours.normalForeground, colours.background);
}

void setHighlightColour(Screen& screen, const Colours& colours) {
  screen.setColour(colours.highlightForeground, colours.background);
}

void drawHeader(Screen& screen, const Colours& colours, HeaderForm form) {
  setHighlightColour(screen, colours);
  screen.placeCursor(1, 10);
  if (form != HeaderForm::AfterHelp) {
    // Console first, so that a screen reader hears the heading.
    screen.writeConsole(kHeader, true);
    // The console write's line end moved the cursor down, and that path keeps each cell's old
    // attribute; writing again here gives the heading its colour.
    screen.placeCursor(1, 10);
  }
  screen.writeScreen(kHeader, true);
  setNormalColour(screen, colours);
  if (form == HeaderForm::StartUp) {
    screen.placeCursor(2, 8, true);
    screen.writeScreen("  ");
  }
}

}  // namespace soundmenu
