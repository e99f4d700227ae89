// A terminal emulator (libvterm) that the terminal backend's bytes are fed
// into, so that tests read the picture a user would see: text, colours,
// attributes, the cursor and its visibility. Rows and columns count from 1.
#pragma once

#ifdef SOUNDMENU_HAVE_VTERM

#include <vterm.h>

#include <string>
#include <string_view>
#include <utility>

#include "screen/screen.h"

namespace soundmenu::testing {

// What a cell shows besides its text; colours are indexes, -1 the default.
struct ShownStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false, blink = false, reverse = false;
  bool operator==(const ShownStyle&) const = default;
};

class VtermView {
 public:
  // The two flags below have their initial values before this body runs, so whatever the reset at
  // its end reports through onTermProp is kept.
  explicit VtermView(int rows = kRows, int columns = kColumns)
      : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
    // The backend's bytes are UTF-8; without this mode libvterm would not join the bytes of one
    // character into one cell.
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer to this table and makes no copy, so the table must outlive the
    // constructor; being static, it also serves all views.
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = &VtermView::onTermProp;
      return c;
    }();
    // Set before the reset, so that the properties the reset announces reach this view. `this`
    // comes back as the last argument of onTermProp.
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // libvterm ignores a switch to the alternate screen unless it is enabled here, and
    // alternateScreen() would then stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~VtermView() { vterm_free(vt_); }
  // The destructor frees vt_ and libvterm holds the address of this object, so a copy would free
  // the terminal twice.
  VtermView(const VtermView&) = delete;
  VtermView& operator=(const VtermView&) = delete;

  void feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  // text() clips at columns_ and dump() walks rows_, so both must change together with the
  // terminal's own size.
  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
  }

  // `length` cells from (row, column) as UTF-8; an empty cell is a blank.
  std::string text(int row, int column, int length) const {
    std::string out;
    // Cells past the right edge are left out, not padded: with 80 columns, text(1, 79, 5) reads
    // only columns 79 and 80.
    for (int c = column; c < column + length && c <= columns_; ++c) {
      const VTermScreenCell cell = at(row, c);
      if (cell.chars[0] == 0) out += ' ';
      // A cell holds its base character and then any combining marks, ended by a 0 unless the
      // array is full.
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        appendUtf8(out, static_cast<char32_t>(cell.chars[i]));
    }
    return out;
  }
  std::string rowText(int row) const { return text(row, 1, columns_); }
  std::string dump() const {
    std::string all;
    for (int r = 1; r <= rows_; ++r) {
      std::string line = rowText(r);
      // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased
      // and only its line end remains.
      line.erase(line.find_last_not_of(' ') + 1);
      all += line + '\n';
    }
    return all;
  }

  ShownStyle style(int row, int column) const {
    const VTermScreenCell c = at(row, column);
    return ShownStyle{index(c.fg), index(c.bg), c.attrs.bold != 0,
                      c.attrs.blink != 0, c.attrs.reverse != 0};
  }
  std::pair<int, int> cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.row + 1, pos.col + 1};
  }
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreen() const { return altScreen_; }

 private:
  // Static, since libvterm calls it through a plain C function pointer. Returning 1 tells libvterm
  // that the property was handled.
  static int onTermProp(VTermProp prop, VTermValue* value, void* self) {
    auto* v = static_cast<VtermView*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) v->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) v->altScreen_ = value->boolean;
    return 1;
  }
  // Palette colour 4 gives 4. An RGB colour gives -1 just as the default does, so tests cannot
  // tell those two apart.
  static int index(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
      return -1;
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
  }
  VTermScreenCell at(int row, int column) const {
    // libvterm counts from 0, so row 1, column 1 is asked for as {0, 0}. Starting zeroed makes a
    // position outside the screen read as a blank.
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }

  int rows_, columns_;
  VTerm* vt_;
  VTermScreen* screen_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
};

}  // namespace soundmenu::testing

#endif  // SOUNDMENU_HAVE_VTERM
