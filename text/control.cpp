#include "text/control.h"

#include "text/utf8.h"

namespace soundmenu {

namespace {

std::string shownWithout(std::string_view text, bool keepTabs) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    // A byte that begins no character decodes as U+FFFD: it is kept.
    const char32_t ch = decodeUtf8(text, i);
    const bool control = isControlCharacter(ch) && !(keepTabs && ch == U'\t');
    if (control)
      out += kShownForControl;
    else
      out.append(text.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::string printableText(std::string_view text) { return shownWithout(text, false); }

std::string printableLine(std::string_view text) { return shownWithout(text, true); }

}  // namespace soundmenu
