/*
 * Keeps a libvterm screen up to date from the bytes given to feed and lets callers read it in
 * coordinates that start at 1. Cells are fetched through at, which shifts to libvterm's zero-based
 * positions; the text and style readers build on it. In the other direction, keys and replies to
 * queries leave through onOutput to the sink, while onTermProp records changes of the cursor's
 * visibility and of the alternate screen.
 */
#include "tests/harness/terminal_screen.h"

#include "text/utf8.h"

namespace soundmenu::harness {

namespace {

int colourIndex(const VTermColor& colour) {
  // Defaults are tested first because such a colour can carry an index or RGB value as well.
  // Indexed colour 1 gives 1.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

}  // namespace

TerminalScreen::TerminalScreen(int rows, int columns)
    : rows_(rows), columns_(columns), vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  // libvterm keeps this pointer and hands it back as self, so the object must stay at its address.
  vterm_output_set_callback(vterm_, &TerminalScreen::onOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the address of this table and does not copy it, so it must outlive the
  // constructor. Every instance can share it, since the object comes in separately.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &TerminalScreen::onTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this the screen layer refuses a program's switch to the alternate screen, and
  // altScreen_ would stay false.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() { vterm_free(vterm_); }

int TerminalScreen::onTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto* t = static_cast<TerminalScreen*>(self);
  if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
  if (prop == VTERM_PROP_ALTSCREEN) {
    t->altScreen_ = value->boolean;
    // Set here and not cleared on leaving, so a test can still ask after the program has ended.
    if (value->boolean) t->altScreenUsed_ = true;
  }
  return 1;
}

void TerminalScreen::onOutput(const char* bytes, size_t length, void* self) {
  auto* t = static_cast<TerminalScreen*>(self);
  if (t->sink_) t->sink_(std::string_view(bytes, length));
}

void TerminalScreen::feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void TerminalScreen::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
}

void TerminalScreen::pressKey(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vterm_, key, modifiers);  // out through onOutput
}

void TerminalScreen::typeCharacter(char32_t ch, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, static_cast<uint32_t>(ch), modifiers);
}

VTermScreenCell TerminalScreen::at(int row, int column) const {
  // A position outside the screen leaves this zeroed cell untouched, so it reads as empty.
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  return c;
}

std::string TerminalScreen::textAt(int row, int column, int length) const {
  std::string text;
  // Cells past the right edge are left out. With "a", a wide character and "b" in columns 1 to 4,
  // starting at column 1 gives the three characters; starting at column 3, on the right half,
  // gives a blank and "b".
  for (int c = column; c < column + length && c <= columns_; ++c) {
    const VTermScreenCell cell = at(row, c);
    // libvterm marks the right half of a wide character with 0 or ~0.
    if (cell.chars[0] == 0 || cell.chars[0] == 0xFFFFFFFF) {
      // The right half of a wide character has no text of its own.
      if (c == column || at(row, c - 1).width != 2) text += ' ';
      continue;
    }
    // One cell can hold a base character followed by combining ones.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      appendUtf8(text, static_cast<char32_t>(cell.chars[i]));
  }
  return text;
}

std::string TerminalScreen::dump() const {
  std::string all;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = rowText(r);
    // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    all += line + '\n';
  }
  return all;
}

char TerminalScreen::cell(int row, int column) const {
  const uint32_t ch = at(row, column).chars[0];
  if (ch == 0) return ' ';
  return ch < 0x80 ? static_cast<char>(ch) : '?';
}

// The right half of a wide character shows in the style of its left half,
// with which it was drawn; libvterm keeps an older style for it.
CellStyle TerminalScreen::style(int row, int column) const {
  VTermScreenCell c = at(row, column);
  // For a wide character in columns 5 and 6, asking for column 6 gives the style of column 5.
  // Column 1 has no left neighbour to look at.
  if ((c.chars[0] == 0 || c.chars[0] == 0xFFFFFFFF) && column > 1 &&
      at(row, column - 1).width == 2)
    c = at(row, column - 1);
  return CellStyle{colourIndex(c.fg), colourIndex(c.bg), c.attrs.bold != 0, c.attrs.blink != 0,
                   c.attrs.reverse != 0};
}

std::pair<int, int> TerminalScreen::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row + 1, pos.col + 1};
}

}  // namespace soundmenu::harness
