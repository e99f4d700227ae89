// The normal and highlight colours, captured once from the attribute that
// the command interpreter's "cls" left in the top left cell.
#pragma once

#include <cstdint>

namespace soundmenu {

struct Colours {
  int normalForeground = 7;     // F, 0..31
  int background = 0;           // B, 0..7
  int highlightForeground = 23; // H: F with its blink toggled
};

// F = (A AND 15) + (A AND 128) / 8, B = (A AND 112) / 16, H = F +/- 16.
constexpr Colours coloursFromAttribute(std::uint8_t a) {
  Colours c;
  c.normalForeground = (a & 15) + (a & 128) / 8;
  c.background = (a & 112) / 16;
  c.highlightForeground = c.normalForeground < 16 ? c.normalForeground + 16
                                                  : c.normalForeground - 16;
  return c;
}

}  // namespace soundmenu
