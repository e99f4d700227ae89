// UTF-8, the one decoder and encoder every unit uses: names, keys, the
// screen's cells and what outside programs write are all UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace soundmenu {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 character starting at `text[i]`, advancing `i`.
// An invalid or cut-off sequence yields U+FFFD and consumes one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& i);
void appendUtf8(std::string& out, char32_t ch);

}  // namespace soundmenu
