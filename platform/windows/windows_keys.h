// Turns the console's key records into key strings: the typed character
// (UTF-8; a character beyond the BMP arrives as two records, one for each
// half) for a key that yields one, NUL and the PC scan code for the others.
// Alt, Ctrl and Shift come from the record's control key state and give
// the PC's own codes for the key with them; Alt with a character key gives
// that key's scan code, as on a PC. Right Alt with left Ctrl (AltGr, as the
// system reports it) types its character. Key releases and the modifier
// keys themselves give nothing.
#pragma once

#include <windows.h>

#include <string>

namespace soundmenu {

class WindowsKeys {
 public:
  /// The key string of one key record; "" for none.
  std::string translate(const KEY_EVENT_RECORD& record);

 private:
  wchar_t highSurrogate_ = 0;  // the first half of a character, waiting
};

}  // namespace soundmenu
