// The one line said while a program plays on without a word: how to stop
// it. It goes with the program: when the run ends, the line is blanked
// where the screen still shows it, so that it stands neither beside the
// menu's header (the menu comes back without a clear) nor over what the
// set-up writes next.
#pragma once

#include <optional>
#include <string_view>

#include "platform/times.h"
#include "screen/screen.h"

namespace soundmenu {

class PlayingNotice {
 public:
  static constexpr std::string_view kText =
      "soundmenu: playing; Esc, Ctrl-C or a joystick button stops it";

  /// Once per run: the line at the cursor, through the console path.
  void say(Screen& screen);
  bool said() const { return said_; }
  /// The run has ended: blanks the line where it still stands, cursors
  /// kept; the next run may say it again.
  void takeBack(Screen& screen);

 private:
  bool said_ = false;
  std::optional<Position> at_;  // where it stands, when on one row
};

}  // namespace soundmenu
