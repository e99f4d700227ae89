// A terminal emulator (libvterm) that a program's bytes are fed into, so
// that a test reads the picture a user would see: text, colours,
// attributes, the cursor with its visibility, and whether the alternate
// screen is in use. Rows and columns count from 1, as the program's own
// screen model counts them.
#pragma once

#include <vterm.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace soundmenu::harness {

// What a cell shows besides its text; colours are indexes 0..255, -1 for
// the default colour (or one given as RGB).
struct CellStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

class TerminalScreen {
 public:
  // Receives what the terminal sends back: keys, answers to queries.
  using Sink = std::function<void(std::string_view)>;

  explicit TerminalScreen(int rows = 25, int columns = 80);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Bytes as the program wrote them.
  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  // Where pressKey and answers to the program's queries go; without a sink
  // they are dropped.
  void setSink(Sink sink) { sink_ = std::move(sink); }
  // Sends what the terminal sends for `key` in the modes the program has
  // set (application cursor keys among them).
  void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  // Sends what the terminal sends for typing `ch`.
  void typeCharacter(char32_t ch, VTermModifier modifiers = VTERM_MOD_NONE);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // `length` cells from (row, column) as UTF-8; an empty cell is a blank,
  // the right half of a wide character adds nothing.
  std::string textAt(int row, int column, int length) const;
  // The whole row (trailing blanks kept).
  std::string rowText(int row) const { return textAt(row, 1, columns_); }
  // Every row, trailing blanks removed, joined by '\n': for failure messages.
  std::string dump() const;
  // The cell's character; '?' for one outside ASCII, ' ' for an empty cell.
  char cell(int row, int column) const;
  CellStyle style(int row, int column) const;
  // The cursor as (row, column).
  std::pair<int, int> cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreenActive() const { return altScreen_; }
  bool alternateScreenWasUsed() const { return altScreenUsed_; }

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* self);
  static void onOutput(const char* bytes, size_t length, void* self);
  VTermScreenCell at(int row, int column) const;

  int rows_;
  int columns_;
  VTerm* vterm_;
  VTermScreen* screen_;
  Sink sink_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool altScreenUsed_ = false;
};

}  // namespace soundmenu::harness
