#include "platform/terminal/terminal_capabilities.h"

#include <cassert>
#include <cstdio>

#include "platform/key_codes.h"
#include "platform/key_sequences.h"
#include "screen/screen.h"

// term.h defines many short macros (lines, columns, ...): include it last.
#include <curses.h>
#include <term.h>

namespace soundmenu {

namespace {

std::string ansiMove(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The ANSI cursor address as terminfo writes it: its 2,000 expansions are
// made without the terminfo interpreter, a good part of the start-up's time.
constexpr std::string_view kAnsiCursorAddress = "\x1b[%i%p1%d;%p2%dH";

void fillAnsiColours(TerminalCapabilities& caps) {
  for (int c = 0; c < 8; ++c) {
    caps.foreground[c] = "\x1b[" + std::to_string(30 + c) + "m";
    caps.background[c] = "\x1b[" + std::to_string(40 + c) + "m";
    caps.foreground[c + 8] = "\x1b[" + std::to_string(90 + c) + "m";
  }
  caps.defaultColours = "\x1b[39;49m";
}

// Every cell's address from `address(row, column)`, in one buffer.
template <typename Address>
std::shared_ptr<const CursorAddresses> addressesBy(Address address) {
  auto addresses = std::make_shared<CursorAddresses>();
  addresses->text.reserve(std::size_t{kRows} * kColumns * 8);
  std::size_t cell = 0;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      addresses->start[cell++] = static_cast<std::uint32_t>(addresses->text.size());
      addresses->text += address(r, c);
    }
  addresses->start[cell] = static_cast<std::uint32_t>(addresses->text.size());
  addresses->text.shrink_to_fit();
  return addresses;
}

void fillAnsiAddresses(TerminalCapabilities& caps) {
  caps.cursorAddresses = addressesBy(ansiMove);
}

// A string capability, or "" when the entry lacks it.
std::string stringCap(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return withoutPadding(value);
}

std::string stringCapOr(const char* name, std::string fallback) {
  std::string value = stringCap(name);
  return value.empty() ? fallback : value;
}

std::string expanded(const char* name, int p1) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  const char* text = tiparm(value, p1);
  return text == nullptr ? "" : withoutPadding(text);
}

void loadColours(TerminalCapabilities& caps) {
  const int colours = tigetnum("colors");
  if (colours < 8 || stringCap("setaf").empty() || stringCap("setab").empty()) {
    caps.colours = 0;
    return;
  }
  caps.colours = colours;
  for (int c = 0; c < 8; ++c) {
    caps.foreground[c] = expanded("setaf", c);
    caps.background[c] = expanded("setab", c);
    if (colours >= 16) caps.foreground[c + 8] = expanded("setaf", c + 8);
  }
  caps.defaultColours = stringCap("op");
}

void loadAddresses(TerminalCapabilities& caps) {
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1) || cup == kAnsiCursorAddress) {
    fillAnsiAddresses(caps);
    return;
  }
  caps.cursorAddresses = addressesBy([cup](int r, int c) {
    const char* text = tiparm(cup, r - 1, c - 1);
    return text ? withoutPadding(text) : ansiMove(r, c);
  });
}

// terminfo's names for the keys of the PC keyboard.
struct KeyCapability {
  const char* name;
  ScanCode scanCode;
};
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", ScanCode::Up},        // Up
    {"kcud1", ScanCode::Down},      // Down
    {"kcub1", ScanCode::Left},      // Left
    {"kcuf1", ScanCode::Right},     // Right
    {"khome", ScanCode::Home},      // Home
    {"kend", ScanCode::End},        // End
    {"kpp", ScanCode::PageUp},      // PgUp
    {"knp", ScanCode::PageDown},    // PgDn
    {"kich1", ScanCode::Insert},    // Ins
    {"kdch1", ScanCode::Delete},    // Del
    {"kb2", ScanCode::Centre},      // keypad centre
    {"ka1", ScanCode::Home},        // keypad upper left
    {"ka3", ScanCode::PageUp},      // keypad upper right
    {"kc1", ScanCode::End},         // keypad lower left
    {"kc3", ScanCode::PageDown},    // keypad lower right
    {"kcbt", ScanCode::ShiftTab},   // Shift+Tab
    {"kf1", ScanCode::F1},          // F1
    {"kf2", ScanCode::F2},          // F2
    {"kf3", ScanCode::F3},          // F3
    {"kf4", ScanCode::F4},          // F4
    {"kf5", ScanCode::F5},          // F5
    {"kf6", ScanCode::F6},          // F6
    {"kf7", ScanCode::F7},          // F7
    {"kf8", ScanCode::F8},          // F8
    {"kf9", ScanCode::F9},          // F9
    {"kf10", ScanCode::F10},        // F10
    {"kf11", ScanCode::F11},        // F11
    {"kf12", ScanCode::F12},        // F12
};

// The modified cursor and editing keys: the name alone is Shift with the
// key, a digit 3 to 8 after it xterm's modifier parameter (kUP5 Ctrl+Up).
constexpr KeyCapability kModifiedKeyCapabilities[] = {
    {"kUP", ScanCode::Up},        // Up
    {"kDN", ScanCode::Down},      // Down
    {"kLFT", ScanCode::Left},     // Left
    {"kRIT", ScanCode::Right},    // Right
    {"kHOM", ScanCode::Home},     // Home
    {"kEND", ScanCode::End},      // End
    {"kPRV", ScanCode::PageUp},   // PgUp
    {"kNXT", ScanCode::PageDown}, // PgDn
    {"kIC", ScanCode::Insert},    // Ins
    {"kDC", ScanCode::Delete},    // Del
};

void addKey(std::vector<KeyRow>& keys, const std::string& name, ScanCode scanCode) {
  std::string bytes = stringCap(name.c_str());
  if (!bytes.empty()) keys.push_back({std::move(bytes), extendedKey(scanCode)});
}

std::vector<KeyRow> loadKeys() {
  std::vector<KeyRow> keys;
  for (const KeyCapability& cap : kKeyCapabilities) addKey(keys, cap.name, cap.scanCode);
  for (const KeyCapability& cap : kModifiedKeyCapabilities) {
    addKey(keys, cap.name, withModifiers(cap.scanCode, kShift));
    for (int parameter = 3; parameter <= 8; ++parameter)
      addKey(keys, cap.name + std::to_string(parameter),
             withModifiers(cap.scanCode, static_cast<unsigned>(parameter - 1)));
  }
  return keys;
}

constexpr const char* kAnsiScrollRegion = "\x1b[%i%p1%d;%p2%dr";

// `name`'s form made by `make(form, n)` for every n from 1 on; all empty
// when the entry lacks it or one of them fails.
template <std::size_t N, typename Make>
void loadEach(const char* name, std::array<std::string, N>& each, Make make) {
  each = {};
  const std::string form = stringCap(name);
  if (form.empty()) return;
  for (std::size_t n = 1; n < N; ++n) {
    each[n] = make(form, static_cast<int>(n));
    if (each[n].empty()) {
      each = {};
      return;
    }
  }
}

// `name` expanded for every count from 1 on.
template <std::size_t N>
void loadByCount(const char* name, std::array<std::string, N>& byCount) {
  loadEach(name, byCount, [name](const std::string&, int n) { return expanded(name, n); });
}

// The ANSI forms of the row's and the column's address, built without the
// terminfo interpreter.
constexpr std::string_view kAnsiRowAddress = "\x1b[%i%p1%dd";
constexpr std::string_view kAnsiColumnAddress = "\x1b[%i%p1%dG";

// `name`, an address of a row or a column, for every place from 1 on
// (terminfo counts them from 0).
template <std::size_t N>
void loadByPlace(const char* name, std::string_view ansi, char final,
                 std::array<std::string, N>& byPlace) {
  loadEach(name, byPlace, [&](const std::string& form, int n) {
    return form == ansi ? "\x1b[" + std::to_string(n) + final : expanded(name, n - 1);
  });
}

constexpr const char* kXtermPasteOn = "\x1b[?2004h";
constexpr const char* kXtermPasteOff = "\x1b[?2004l";

// Only where the entry names both switches, and markers (PS, PE) that are
// the xterm ones the key decoder reads, or none.
void loadBracketedPaste(TerminalCapabilities& caps) {
  const std::string on = stringCap("BE"), off = stringCap("BD");
  const std::string start = stringCap("PS"), end = stringCap("PE");
  if (on.empty() || off.empty()) return;
  if (!(start.empty() || start == "\x1b[200~") || !(end.empty() || end == "\x1b[201~")) return;
  caps.bracketedPasteOn = on;
  caps.bracketedPasteOff = off;
}

void loadMovingParts(TerminalCapabilities& caps) {
  caps.scrollRegions = stringCap("csr") == kAnsiScrollRegion;
  loadByCount("indn", caps.scrollUpBy);
  loadByCount("rin", caps.scrollDownBy);
  loadByCount("dl", caps.deleteLines);
  loadByCount("il", caps.insertLines);
  loadByCount("cuf", caps.columnsRight);
  // One column by its own string where that is shorter ("ESC [ C").
  if (const std::string one = stringCap("cuf1");
      !caps.columnsRight[1].empty() && !one.empty() && one.size() < caps.columnsRight[1].size())
    caps.columnsRight[1] = one;
  caps.index = stringCap("ind");
  caps.reverseIndex = stringCap("ri");
  caps.deleteLine = stringCap("dl1");
  caps.insertLine = stringCap("il1");
  caps.columnLeft = stringCap("cub1");
  caps.rowUp = stringCap("cuu1");
  loadByPlace("vpa", kAnsiRowAddress, 'd', caps.rowAddress);
  loadByPlace("hpa", kAnsiColumnAddress, 'G', caps.columnAddress);
  if (tigetnum("it") == 8 && tigetflag("xt") <= 0) caps.horizontalTab = stringCap("ht");
  caps.eraseToEndOfLine = stringCap("el");
  caps.eraseBelow = stringCap("ed");
  caps.saveCursor = stringCap("sc");
  caps.restoreCursor = stringCap("rc");
  caps.backColourErase = tigetflag("bce") > 0;
  // A region is no use without a way to scroll inside it.
  if (caps.index.empty() || caps.reverseIndex.empty()) caps.scrollRegions = false;
  if (caps.saveCursor.empty() || caps.restoreCursor.empty())
    caps.saveCursor = caps.restoreCursor = "";
}

// The reset may carry a character set selection as well ("ESC ( B", SI):
// the program never changes the character set, so the SGR part suffices.
bool resetIsAnsi(const std::string& reset) {
  for (const char* prefix : {"\x1b[m", "\x1b[0m", "\x1b(B\x1b[m", "\x1b(B\x1b[0m"}) {
    const std::string p = prefix;
    if (reset.compare(0, p.size(), p) == 0) {
      const std::string rest = reset.substr(p.size());
      return rest.empty() || rest == "\x0f" || rest == "\x1b(B";
    }
  }
  return false;
}

bool attributesCombine(const TerminalCapabilities& caps) {
  if (!resetIsAnsi(caps.resetAttributes)) return false;
  std::string ignored;
  for (const std::string* s : {&caps.bold, &caps.blink, &caps.reverse})
    if (!sgrParameters(*s, ignored)) return false;
  if (caps.colours >= 8) {
    if (!sgrParameters(caps.defaultColours, ignored)) return false;
    for (int c = 0; c < 8; ++c)
      if (!sgrParameters(caps.foreground[c], ignored) ||
          !sgrParameters(caps.background[c], ignored) ||
          (caps.colours >= 16 && !sgrParameters(caps.foreground[c + 8], ignored)))
        return false;
  }
  return true;
}

TerminalCapabilities fromTerminfo(bool unicode) {
  TerminalCapabilities caps;
  caps.unicode = unicode;
  loadColours(caps);
  loadAddresses(caps);
  caps.resetAttributes = stringCapOr("sgr0", "\x1b[m");
  caps.bold = stringCapOr("bold", "\x1b[1m");
  caps.blink = stringCapOr("blink", "\x1b[5m");
  caps.reverse = stringCapOr("rev", "\x1b[7m");
  caps.clearScreen = stringCapOr("clear", "\x1b[H\x1b[2J");
  // A terminal without them cannot hide its cursor; nothing is sent.
  caps.showCursor = stringCap("cnorm");
  caps.hideCursor = stringCap("civis");
  caps.enterAlternateScreen = stringCap("smcup");
  caps.leaveAlternateScreen = stringCap("rmcup");
  caps.keypadOn = stringCap("smkx");
  caps.keypadOff = stringCap("rmkx");
  caps.autoMarginsOff = stringCap("rmam");
  caps.autoMarginsOn = stringCap("smam");
  caps.keys = loadKeys();
  loadBracketedPaste(caps);
  loadMovingParts(caps);
  caps.combinedAttributes = attributesCombine(caps);
  return caps;
}

}  // namespace

std::string withoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end != '\0' && *end != '>') ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool sgrParameters(const std::string& sequence, std::string& parameters) {
  if (sequence.size() < 3 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
    return false;
  parameters = sequence.substr(2, sequence.size() - 3);
  for (const char c : parameters)
    if (!(c == ';' || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string TerminalCapabilities::scrollRegion(int top, int bottom) const {
  assert(scrollRegions && "the terminal has no scroll region");
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dr", top, bottom);
  return buffer;
}

std::string TerminalCapabilities::resetScrollRegion() const { return "\x1b[r"; }

std::string_view TerminalCapabilities::moveTo(int row, int column) const {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns &&
         "cursor address outside the picture");
  const CursorAddresses& a = *cursorAddresses;
  const std::size_t cell = static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  return std::string_view(a.text).substr(a.start[cell], a.start[cell + 1] - a.start[cell]);
}

TerminalCapabilities ansiCapabilities(int colours) {
  TerminalCapabilities caps;
  caps.colours = colours;
  if (colours >= 8) fillAnsiColours(caps);
  fillAnsiAddresses(caps);
  caps.resetAttributes = "\x1b[m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.reverse = "\x1b[7m";
  caps.clearScreen = "\x1b[H\x1b[2J";
  caps.showCursor = "\x1b[?25h";
  caps.hideCursor = "\x1b[?25l";
  caps.enterAlternateScreen = "\x1b[?1049h";
  caps.leaveAlternateScreen = "\x1b[?1049l";
  caps.keypadOn = "\x1b[?1h\x1b=";
  caps.keypadOff = "\x1b[?1l\x1b>";
  caps.autoMarginsOff = "\x1b[?7l";
  caps.autoMarginsOn = "\x1b[?7h";
  caps.bracketedPasteOn = kXtermPasteOn;
  caps.bracketedPasteOff = kXtermPasteOff;
  caps.scrollRegions = true;
  // One-byte strings are built, not assigned from a literal: GCC 12 at -O3
  // takes such an assignment for an overlapping copy (-Wrestrict).
  caps.index = std::string(1, '\n');
  caps.reverseIndex = "\x1bM";
  caps.deleteLine = "\x1b[M";
  caps.insertLine = "\x1b[L";
  // Deleting, inserting and moving by a count are as old as deleting one
  // line; scrolling by a count is not, and is left out.
  for (int n = 1; n < kRows; ++n) {
    caps.deleteLines[n] = "\x1b[" + std::to_string(n) + "M";
    caps.insertLines[n] = "\x1b[" + std::to_string(n) + "L";
  }
  for (int n = 1; n < kColumns; ++n) caps.columnsRight[n] = "\x1b[" + std::to_string(n) + "C";
  caps.columnsRight[1] = "\x1b[C";
  caps.columnLeft = std::string(1, '\b');
  // A row up is as old as the cursor address; the row's and the column's
  // own addresses are not, and are left out.
  caps.rowUp = "\x1b[A";
  caps.horizontalTab = std::string(1, '\t');
  caps.eraseToEndOfLine = "\x1b[K";
  caps.eraseBelow = "\x1b[J";
  caps.saveCursor = "\x1b" "7";
  caps.restoreCursor = "\x1b" "8";
  caps.backColourErase = true;
  caps.combinedAttributes = true;
  return caps;
}

TerminalCapabilities loadCapabilities(const char* term, int fd, bool unicode) {
  int error = 0;
  if (term == nullptr || *term == '\0' ||
      setupterm(term, fd, &error) != OK) {
    TerminalCapabilities caps = ansiCapabilities(8);
    caps.unicode = unicode;
    return caps;
  }
  TerminalCapabilities caps = fromTerminfo(unicode);
  del_curterm(cur_term);
  return caps;
}

}  // namespace soundmenu
