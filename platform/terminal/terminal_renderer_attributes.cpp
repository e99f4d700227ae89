// The renderer's attributes: a DOS attribute as terminal strings, from a
// reset, or as the parameters of one SGR sequence where the terminal's
// strings combine, so that a change sends only what it adds.
#include "platform/terminal/terminal_renderer.h"

namespace soundmenu {

namespace {

// DOS colour number -> ANSI colour number.
constexpr int kAnsiColour[8] = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown (ANSI yellow)
    7,  // light grey (ANSI white)
};

// Appends an SGR parameter ("" adds nothing).
void addParameter(std::string& to, const std::string& parameter) {
  if (parameter.empty()) return;
  if (!to.empty()) to += ';';
  to += parameter;
}

std::string parameterOf(const std::string& sequence) {
  std::string parameters;
  sgrParameters(sequence, parameters);
  return parameters;
}

// True when every parameter of `part` is among those of `whole`.
bool parametersWithin(const std::string& part, const std::string& whole) {
  std::size_t i = 0;
  while (i < part.size()) {
    std::size_t end = part.find(';', i);
    if (end == std::string::npos) end = part.size();
    const std::string one = part.substr(i, end - i);
    bool found = false;
    for (std::size_t j = 0; j < whole.size() && !found;) {
      std::size_t e = whole.find(';', j);
      if (e == std::string::npos) e = whole.size();
      found = whole.compare(j, e - j, one) == 0;
      j = e + 1;
    }
    if (!found) return false;
    i = end + 1;
  }
  return true;
}

// Everything in `whole` that `part` lacks.
std::string parametersBeyond(const std::string& part, const std::string& whole) {
  std::string rest;
  std::size_t i = 0;
  while (i < whole.size()) {
    std::size_t end = whole.find(';', i);
    if (end == std::string::npos) end = whole.size();
    const std::string one = whole.substr(i, end - i);
    if (!parametersWithin(one, part)) addParameter(rest, one);
    i = end + 1;
  }
  return rest;
}

}  // namespace

// Every attribute starts from a reset, so that no mode of the cell before
// leaks into it. Attribute 7 keeps the terminal's own colours; the blink bit
// (the highlight) adds reverse video, since many terminals do not blink.
std::string TerminalRenderer::sgrFor(std::uint8_t attr) const {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const bool blinking = (attr & kBlinkBit) != 0;
  std::string s = caps_.resetAttributes;
  if (caps_.colours >= 8 && (attr & 127) != kPlainAttribute) {
    const int ansi = kAnsiColour[fg & 7];
    if (fg >= 8 && caps_.colours >= 16) {
      s += caps_.foreground[ansi + 8];
    } else {
      if (fg >= 8) s += caps_.bold;
      s += caps_.foreground[ansi];
    }
    s += caps_.background[kAnsiColour[bg]];
  } else {
    s += caps_.defaultColours;
    if (caps_.colours < 8 && fg >= 8) s += caps_.bold;
  }
  if (blinking) s += caps_.blink + caps_.reverse;
  return s;
}

// The same attribute as the parameters of one SGR sequence after a reset,
// which already gives the terminal's own colours.
std::string TerminalRenderer::sgrParametersFor(std::uint8_t attr) const {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  std::string p;
  if (caps_.colours >= 8 && (attr & 127) != kPlainAttribute) {
    const int ansi = kAnsiColour[fg & 7];
    if (fg >= 8 && caps_.colours >= 16) {
      addParameter(p, parameterOf(caps_.foreground[ansi + 8]));
    } else {
      if (fg >= 8) addParameter(p, parameterOf(caps_.bold));
      addParameter(p, parameterOf(caps_.foreground[ansi]));
    }
    addParameter(p, parameterOf(caps_.background[kAnsiColour[bg]]));
  } else if (caps_.colours < 8 && fg >= 8) {
    addParameter(p, parameterOf(caps_.bold));
  }
  if ((attr & kBlinkBit) != 0) {
    addParameter(p, parameterOf(caps_.blink));
    addParameter(p, parameterOf(caps_.reverse));
  }
  return p;
}

void TerminalRenderer::setAttribute(std::uint8_t attr, std::string& out) {
  if (attribute_ == attr) return;
  if (!caps_.combinedAttributes) {
    out += sgr_[attr];
  } else {
    const std::string& wanted = sgrParameters_[attr];
    if (attribute_ >= 0 && parametersWithin(sgrParameters_[attribute_], wanted)) {
      // Only what is added: no reset needed.
      out += "\x1b[" + parametersBeyond(sgrParameters_[attribute_], wanted) + "m";
    } else {
      out += "\x1b[" + (wanted.empty() ? "" : "0;" + wanted) + "m";
    }
  }
  attribute_ = attr;
}

}  // namespace soundmenu
