// What the environment tells the terminal backend, read once when it
// starts: the terminal's type, whether the locale's name says UTF-8, the
// joystick's device and whether speech is asked for. Nothing else of the
// environment is read by the backend; the rest of the program reads none.
#pragma once

#include <optional>
#include <string>

namespace soundmenu {

struct TerminalEnvironment {
  std::optional<std::string> term;  // TERM, when set
  bool utf8 = false;                // LC_ALL, LC_CTYPE or LANG names UTF-8
  std::string joystickPath;         // SOUNDMENU_JOYSTICK, else /dev/input/js0
  bool speech = false;              // SOUNDMENU_SPEECH=1

  // This process's environment.
  static TerminalEnvironment read();
};

}  // namespace soundmenu
