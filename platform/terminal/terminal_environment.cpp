/*
 * Gathers the backend's settings from environment variables into one value, with fall-backs for
 * those unset.
 */
#include "platform/terminal/terminal_environment.h"

#include <cstdlib>
#include <string_view>

#include "platform/terminal/locale_encoding.h"

namespace soundmenu {

TerminalEnvironment TerminalEnvironment::read() {
  TerminalEnvironment environment;
  if (const char* term = std::getenv("TERM")) environment.term = term;
  environment.utf8 = environmentNamesUtf8();
  const char* joystick = std::getenv("SOUNDMENU_JOYSTICK");
  environment.joystickPath = joystick != nullptr ? joystick : "/dev/input/js0";
  const char* speech = std::getenv("SOUNDMENU_SPEECH");
  // Exactly "1" turns speech on; unset or another value, such as "yes", leaves it off.
  environment.speech = speech != nullptr && std::string_view(speech) == "1";
  return environment;
}

}  // namespace soundmenu
