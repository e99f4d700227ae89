// Search (F2) and repeat search (F3). The search text lives in the shared
// state for the whole run: lower case, at most 8 characters, empty until
// the first search. An empty text occurs in every entry that is not empty.
#include "menu/search.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "menu/key_input.h"
#include "text/ascii.h"

namespace soundmenu {

namespace {

constexpr std::string_view kSearchPrompt = "Enter the text to search for";
constexpr std::string_view kNotFoundMessage = "text not found press any key";
constexpr int kMessageRow = 2;
constexpr int kMessageColumn = 10;
constexpr int kAnswerColumn = 39;
constexpr int kPromptErase = 29;   // the prompt and the blank before the answer
constexpr int kMessageErase = 28;  // the not-found message
constexpr int kRestOfRow = kColumns - kMessageColumn + 1;
constexpr std::size_t kSearchTextLength = 8;

// A long name reaches past the prompt and the message: what is left of it
// would be read as part of them, and the answer typed into it.
void clearMessageRow(Screen& screen) {
  screen.placeCursor(kMessageRow, kMessageColumn);
  screen.writeScreen(std::string(kRestOfRow, ' '));
}

// The first 8 characters typed, lower-cased (A to Z only).
std::string searchTextFrom(const std::vector<std::string>& typed) {
  std::string text;
  for (std::size_t i = 0; i < typed.size() && i < kSearchTextLength; ++i)
    text += typed[i];
  return lowerAscii(text);
}

// One blank per write for the echo, so that the erase follows the typed
// line past column 80 just as the echo did: one per typed character, or
// one per cell where wide characters took more cells than that.
void erasePromptAndAnswer(Screen& screen, const TypedLine& typed) {
  screen.placeCursor(kMessageRow, kMessageColumn);
  screen.writeScreen(std::string(kPromptErase, ' '));
  const std::size_t blanks = std::max(typed.characters.size(),
                                      static_cast<std::size_t>(typed.cells));
  for (std::size_t i = 0; i < blanks; ++i) screen.writeScreen(" ");
}

bool occursIn(std::string_view entry, std::string_view text) {
  return !entry.empty() && entry.find(text) != std::string::npos;
}

Step notFound(Context& ctx) {
  Screen& screen = ctx.screen();
  clearMessageRow(screen);
  screen.placeCursor(kMessageRow, kMessageColumn);
  screen.writeConsole(kNotFoundMessage);
  waitForKey(ctx);
  screen.placeCursor(kMessageRow, kMessageColumn);
  screen.writeScreen(std::string(kMessageErase, ' '));
  ctx.state.cursor = kPlayEntry;
  return Step::Redraw;
}

}  // namespace

Step searchAction(Context& ctx) {
  Screen& screen = ctx.screen();
  clearMessageRow(screen);
  screen.placeCursor(kMessageRow, kMessageColumn);
  screen.writeConsole(kSearchPrompt);
  screen.placeCursor(kMessageRow, kAnswerColumn);
  const TypedLine typed = readLine(ctx);
  ctx.state.searchText = searchTextFrom(typed.characters);
  erasePromptAndAnswer(screen, typed);
  // The first file is the first entry examined.
  ctx.state.cursor = kFirstFileEntry - 1;
  return repeatSearch(ctx);
}

Step repeatSearch(Context& ctx) {
  State& s = ctx.state;
  for (int i = s.cursor + 1; i <= s.entryCount; ++i) {
    if (occursIn(s.entry(i), s.searchText)) {
      s.cursor = i;
      return Step::Redraw;
    }
  }
  return notFound(ctx);
}

}  // namespace soundmenu
