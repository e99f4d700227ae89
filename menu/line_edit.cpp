/*
 * Turns key strings into a list of typed characters and keeps their echo on the screen in step
 * with it. Each key string is split into characters, and each character types, erases or ends the
 * line. The cursor is read before and after every echo, and erasing goes back through those stored
 * positions, so the list and the screen must change together.
 */
#include "menu/line_edit.h"

#include <cassert>

#include "text/control.h"

namespace soundmenu {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kEscape = 27;

bool isExtendedKey(std::string_view key) {
  return !key.empty() && key.front() == '\0';
}

}  // namespace

bool LineEditor::feed(std::string_view key) {
  assert(!ended_ && "key fed to a line that has ended");
  if (isExtendedKey(key)) return false;
  // Stops at Enter, so whatever follows it in the same key string is dropped.
  for (std::size_t i = 0; i < key.size() && !ended_;) {
    const std::size_t start = i;
    const char32_t ch = decodeUtf8(key, i);
    takeCharacter(ch, key.substr(start, i - start));
  }
  return ended_;
}

void LineEditor::takeCharacter(char32_t ch, std::string_view bytes) {
  switch (ch) {
    case kEnter: end(); break;
    case kBackspace: eraseLast(); break;
    case kEscape: eraseAll(); break;
    default:
      if (!isControlCharacter(ch)) type(bytes);
  }
}

void LineEditor::type(std::string_view bytes) {
  if (typed_.size() >= kMaxCharacters) return;
  const Position before = screen_.screenCursor();
  screen_.writeScreen(bytes);
  const Position after = screen_.screenCursor();
  if (after == before) {
    // A combining mark that joined the character before it.
    const Position base = typed_.empty() ? before : typed_.back().cell;
    typed_.push_back({std::string(bytes), base, after, true});
    return;
  }
  // Counted back from the cursor after the echo, since a character that wrapped did not begin at
  // `before`: a wide one that leaves the cursor at column 3 began at column 1.
  const int width =
      screen_.cell(after.row, after.column - 1).isContinuation() ? 2 : 1;
  typed_.push_back(
      {std::string(bytes), {after.row, after.column - width}, after, false});
}

void LineEditor::eraseLast() {
  if (typed_.empty()) return;
  const Typed gone = typed_.back();
  typed_.pop_back();
  if (!gone.joined) {
    screen_.placeCursor(gone.cell.row, gone.cell.column);
    screen_.writeScreen(" ");
    screen_.placeCursor(gone.cell.row, gone.cell.column);
  }
  redrawLast();
}

// Draws the last character left again, with the marks typed after it, so
// that a mark taken away leaves its character bare, and the next mark typed
// joins it as it would have before.
void LineEditor::redrawLast() {
  // Steps back over the marks to their character: for a letter and two marks, base goes from 3 to
  // 1 and all three are written as one glyph. It reaches 0 when nothing is left, or only marks
  // typed before any character.
  std::size_t base = typed_.size();
  while (base > 0 && typed_[base - 1].joined) --base;
  if (base == 0) return;
  const Typed& first = typed_[base - 1];
  std::string glyph;
  for (std::size_t i = base - 1; i < typed_.size(); ++i) glyph += typed_[i].bytes;
  screen_.placeCursor(first.cell.row, first.cell.column);
  screen_.writeScreen(glyph);
}

void LineEditor::eraseAll() {
  while (!typed_.empty()) eraseLast();
}

void LineEditor::end() {
  screen_.writeScreen("", true);
  ended_ = true;
}

int LineEditor::cells() const {
  if (typed_.empty()) return 0;
  const Position end = typed_.back().after;
  // A line begun at row 2, column 39 whose echo leaves the cursor at row 3, column 5 covers 80 + 5
  // - 39 = 46 cells.
  return (end.row - start_.row) * kColumns + end.column - start_.column;
}

std::vector<std::string> LineEditor::characters() const {
  std::vector<std::string> out;
  out.reserve(typed_.size());
  for (const Typed& t : typed_) out.push_back(t.bytes);
  return out;
}

}  // namespace soundmenu
