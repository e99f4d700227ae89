#include "platform/terminal/attribute_sequences.h"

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

// Every attribute starts from a reset, so that no mode of the cell before
// leaks into it. Attribute 7 keeps the terminal's own colours; the blink bit
// (the highlight) adds reverse video, since many terminals do not blink.
std::string sequenceFor(const TerminalCapabilities& caps, std::uint8_t attr) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const bool blinking = (attr & kBlinkBit) != 0;
  std::string s = caps.resetAttributes;
  if (caps.colours >= 8 && (attr & 127) != kPlainAttribute) {
    const int ansi = kAnsiColour[fg & 7];
    if (fg >= 8 && caps.colours >= 16) {
      s += caps.foreground[ansi + 8];
    } else {
      if (fg >= 8) s += caps.bold;
      s += caps.foreground[ansi];
    }
    s += caps.background[kAnsiColour[bg]];
  } else {
    s += caps.defaultColours;
    if (caps.colours < 8 && fg >= 8) s += caps.bold;
  }
  if (blinking) s += caps.blink + caps.reverse;
  return s;
}

// The same attribute as the parameters of one SGR sequence after a reset,
// which already gives the terminal's own colours.
std::string parametersFor(const TerminalCapabilities& caps, std::uint8_t attr) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  std::string p;
  if (caps.colours >= 8 && (attr & 127) != kPlainAttribute) {
    const int ansi = kAnsiColour[fg & 7];
    if (fg >= 8 && caps.colours >= 16) {
      addParameter(p, parameterOf(caps.foreground[ansi + 8]));
    } else {
      if (fg >= 8) addParameter(p, parameterOf(caps.bold));
      addParameter(p, parameterOf(caps.foreground[ansi]));
    }
    addParameter(p, parameterOf(caps.background[kAnsiColour[bg]]));
  } else if (caps.colours < 8 && fg >= 8) {
    addParameter(p, parameterOf(caps.bold));
  }
  if ((attr & kBlinkBit) != 0) {
    addParameter(p, parameterOf(caps.blink));
    addParameter(p, parameterOf(caps.reverse));
  }
  return p;
}

}  // namespace

AttributeSequences::AttributeSequences(const TerminalCapabilities& caps)
    : combined_(caps.combinedAttributes), backColourErase_(caps.backColourErase) {
  for (int a = 0; a < 256; ++a) {
    if (combined_)
      parameters_[a] = parametersFor(caps, static_cast<std::uint8_t>(a));
    else
      sequences_[a] = sequenceFor(caps, static_cast<std::uint8_t>(a));
  }
}

void AttributeSequences::change(int from, std::uint8_t to, std::string& out) const {
  if (from == to) return;
  if (!combined_) {
    out += sequences_[to];
    return;
  }
  const std::string& wanted = parameters_[to];
  if (from >= 0 && parametersWithin(parameters_[from], wanted)) {
    // Only what is added: no reset needed.
    out += "\x1b[" + parametersBeyond(parameters_[from], wanted) + "m";
  } else {
    out += "\x1b[" + (wanted.empty() ? "" : "0;" + wanted) + "m";
  }
}

bool AttributeSequences::canErase(std::uint8_t attr) const {
  if ((attr & kBlinkBit) != 0) return false;
  return attr == kPlainAttribute || backColourErase_;
}

}  // namespace soundmenu
