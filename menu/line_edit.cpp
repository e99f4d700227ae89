#include "menu/line_edit.h"

#include <cassert>

namespace soundmenu {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kEscape = 27;

bool isExtendedKey(std::string_view key) {
  return !key.empty() && key.front() == '\0';
}

// C0 and C1 controls and DEL: never echoed raw to a terminal.
bool isControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

}  // namespace

bool LineEditor::feed(std::string_view key) {
  assert(!ended_ && "key fed to a line that has ended");
  if (isExtendedKey(key)) return false;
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
      if (!isControl(ch)) type(bytes);
  }
}

void LineEditor::type(std::string_view bytes) {
  if (typed_.size() >= kMaxCharacters) return;
  screen_.writeScreen(bytes);
  const Position after = screen_.screenCursor();
  typed_.push_back({std::string(bytes), {after.row, after.column - 1}});
}

void LineEditor::eraseLast() {
  if (typed_.empty()) return;
  const Position cell = typed_.back().cell;
  typed_.pop_back();
  screen_.placeCursor(cell.row, cell.column);
  screen_.writeScreen(" ");
  screen_.placeCursor(cell.row, cell.column);
}

void LineEditor::eraseAll() {
  while (!typed_.empty()) eraseLast();
}

void LineEditor::end() {
  screen_.writeScreen("", true);
  ended_ = true;
}

std::vector<std::string> LineEditor::characters() const {
  std::vector<std::string> out;
  out.reserve(typed_.size());
  for (const Typed& t : typed_) out.push_back(t.bytes);
  return out;
}

}  // namespace soundmenu
