// Control characters, one rule for every layer: C0 (U+0000 to U+001F),
// DEL (U+007F) and C1 (U+0080 to U+009F, two bytes each in UTF-8). None of
// them reaches a terminal or the speech service as such: on the screen each
// shows as '?' (the screen model stores it so, but for the line ends, tab,
// backspace and bell that the console path carries out), and speech hears
// a blank in its place.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

/// What the screen shows in place of a control character.
inline constexpr char kShownForControl = '?';

constexpr bool isControlCharacter(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

/// UTF-8 `text` with every control character shown as '?': text from the
/// disk or a player is shown as text, never as control sequences. Every
/// other byte, one that is not UTF-8 included, stays as it is.
std::string printableText(std::string_view text);

/// The same with tabs kept: a line printed on the terminal after the
/// program, where a tab only moves the cursor.
std::string printableLine(std::string_view text);

}  // namespace soundmenu
