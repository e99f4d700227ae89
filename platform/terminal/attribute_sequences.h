// A DOS attribute (colours and the blink bit of the highlight) as terminal
// strings: each from a reset, or, where the terminal's strings are ANSI SGR
// sequences that combine, as one sequence that sends only what a change
// adds. Built once from the capabilities; pure.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/terminal_capabilities.h"

namespace soundmenu {

inline constexpr std::uint8_t kPlainAttribute = 7;  // light grey on black
inline constexpr std::uint8_t kBlinkBit = 128;       // the highlight

class AttributeSequences {
 public:
  explicit AttributeSequences(const TerminalCapabilities& caps);

  /// Appends what takes the terminal from attribute `from` (-1: unknown) to
  /// `to`; nothing when they are the same.
  void change(int from, std::uint8_t to, std::string& out) const;
  /// True when an erase fills in `attr`: the terminal's own colours, or the
  /// colours set where the terminal erases so; never blinking or reversed.
  bool canErase(std::uint8_t attr) const;

 private:
  bool combined_;
  bool backColourErase_;
  // One table or the other: the parameters are short enough to hold no
  // memory of their own.
  std::array<std::string, 256> sequences_;
  std::array<std::string, 256> parameters_;
};

}  // namespace soundmenu
