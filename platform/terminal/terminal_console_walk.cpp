/*
 * Decodes text one character at a time and moves a cursor from the given position, recording a
 * cell for each character put.
 */
#include "platform/terminal/terminal_console_walk.h"

namespace soundmenu {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

class Walker {
 public:
  explicit Walker(Position from) : at_(from) {}

  void take(char32_t ch) {
    switch (ch) {
      case U'\r': at_.column = 1; break;
      case U'\n': lineFeed(); break;
      case U'\b':
        if (at_.column > 1) --at_.column;
        break;
      case U'\t':
        // Blanks are written up to the next stop: from column 3 they fill 3 to 8 and end at 9.
        // From 78 they fill 78 to 80, and the wrap to column 1 ends the tab.
        do put(U' ');
        while ((at_.column - 1) % 8 != 0 && at_.column != 1);
        break;
      case U'\a': break;
      default: put(ch < 32 || ch == 127 ? kReplacement : ch);
    }
  }
  ConsoleWalk result() && { return std::move(walk_); }

 private:
  void put(char32_t ch) {
    // Recorded before the cursor moves, so a scroll caused by this character's own wrap is not
    // counted in its cell.
    walk_.cells.push_back({at_, ch, walk_.scrolls});
    if (at_.column < kColumns) {
      ++at_.column;
    } else {
      at_.column = 1;
      lineFeed();
    }
  }
  void lineFeed() {
    if (at_.row >= kRows)
      ++walk_.scrolls;
    else
      ++at_.row;
  }

  Position at_;
  ConsoleWalk walk_;
};

}  // namespace

ConsoleWalk walkConsoleText(Position from, std::string_view text) {
  Walker walker(from);
  for (std::size_t i = 0; i < text.size();) walker.take(decodeUtf8(text, i));
  return std::move(walker).result();
}

}  // namespace soundmenu
