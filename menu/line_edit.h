// The line editor of the search prompt. It is fed key strings one at a time
// and echoes through the screen path from where the screen path cursor stood
// when it started. Each typed character remembers the cell it was echoed
// to, so Backspace and Esc can blank it again after the line has wrapped
// onto the next row; a wide character takes two cells, and a combining mark
// is drawn in the cell of the character before it. It reads no keyboard:
// the caller feeds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace soundmenu {

class LineEditor {
 public:
  /// Characters beyond this many are ignored while the line is read.
  static constexpr std::size_t kMaxCharacters = 64;

  explicit LineEditor(Screen& screen)
      : screen_(screen), start_(screen.screenCursor()) {}

  /// Takes one key string: printable characters are typed, Backspace (8)
  /// deletes the last one, Esc (27) deletes them all, Enter (13) ends the
  /// line with a screen-path line end. Extended keys (NUL and a scan code)
  /// and other control characters are ignored. Returns true once the line
  /// has ended; no key may be fed after that.
  bool feed(std::string_view key);

  /// The characters of the line so far, each as its UTF-8 bytes.
  std::vector<std::string> characters() const;
  /// The cells that the echo of the line covers, from where it started to
  /// the end of its last character, in reading order.
  int cells() const;
  bool ended() const { return ended_; }

 private:
  struct Typed {
    std::string bytes;
    Position cell;   // where its echo starts: its character's, for a mark
    Position after;  // the screen path cursor after its echo
    bool joined;     // a mark drawn with the character before it
  };

  void takeCharacter(char32_t ch, std::string_view bytes);
  void type(std::string_view bytes);
  void eraseLast();
  void redrawLast();
  void eraseAll();
  void end();

  Screen& screen_;
  Position start_;
  std::vector<Typed> typed_;
  bool ended_ = false;
};

}  // namespace soundmenu
