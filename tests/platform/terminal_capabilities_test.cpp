// Capabilities come from the system's terminfo entries; the strings must
// reach the terminal without terminfo's padding marks.
#include "platform/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/key_codes.h"

#include <unistd.h>

namespace soundmenu {
namespace {

TEST(TerminalCapabilities, PaddingIsDropped) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},             // vt100 sgr0
      {"\x1b[?5h$<100/>\x1b[?5l", "\x1b[?5h\x1b[?5l"},  // xterm flash
      {"\x1b[%i%p1%dH$<5*>", "\x1b[%i%p1%dH"},       // proportional
      {"cost $5", "cost $5"},                        // a dollar alone stays
      {"$<unterminated", "$<unterminated"},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutPadding(c.in), c.out) << c.in;
}

TEST(TerminalCapabilities, Xterm256) {
  const TerminalCapabilities caps = loadCapabilities("xterm-256color", -1, true);
  EXPECT_EQ(caps.colours, 256);
  EXPECT_EQ(caps.moveTo(2, 10), "\x1b[2;10H");
  EXPECT_EQ(caps.moveTo(25, 80), "\x1b[25;80H");
  EXPECT_EQ(caps.foreground[1], "\x1b[31m");
  EXPECT_EQ(caps.foreground[9], "\x1b[91m");
  EXPECT_EQ(caps.background[4], "\x1b[44m");
  EXPECT_EQ(caps.hideCursor, "\x1b[?25l");
  EXPECT_FALSE(caps.enterAlternateScreen.empty());
  EXPECT_FALSE(caps.autoMarginsOff.empty());
  EXPECT_EQ(caps.scrollUpBy[22], "\x1b[22S");
  EXPECT_EQ(caps.scrollDownBy[1], "\x1b[1T");
  EXPECT_EQ(caps.deleteLines[3], "\x1b[3M");
  EXPECT_EQ(caps.columnsRight[9], "\x1b[9C");
  // One column by cuf1, shorter than cuf's "ESC [ 1 C".
  EXPECT_EQ(caps.columnsRight[1], "\x1b[C");
  EXPECT_EQ(caps.rowUp, "\x1b[A");
  EXPECT_EQ(caps.rowAddress[1], "\x1b[1d");
  EXPECT_EQ(caps.rowAddress[24], "\x1b[24d");
  EXPECT_EQ(caps.columnAddress[10], "\x1b[10G");
  EXPECT_EQ(caps.columnAddress[80], "\x1b[80G");
}

// Moves by a count come from the entry, each count expanded; a terminal
// without one has none of that kind (the Linux console scrolls by one line
// at a time), and vt100's padding does not reach the terminal.
TEST(TerminalCapabilities, MovesByACountAsTheEntryHasThem) {
  const TerminalCapabilities console = loadCapabilities("linux", -1, true);
  EXPECT_TRUE(console.scrollUpBy[1].empty());
  EXPECT_TRUE(console.scrollDownBy[22].empty());
  EXPECT_EQ(console.insertLines[22], "\x1b[22L");
  const TerminalCapabilities vt100 = loadCapabilities("vt100", -1, false);
  EXPECT_TRUE(vt100.deleteLines[2].empty());
  EXPECT_EQ(vt100.columnsRight[79], "\x1b[79C");
  // vt100 moves up a row, but addresses no row or column alone.
  EXPECT_EQ(vt100.rowUp, "\x1b[A");
  EXPECT_TRUE(vt100.rowAddress[3].empty());
  EXPECT_TRUE(vt100.columnAddress[10].empty());
  const TerminalCapabilities ansi = loadCapabilities("no-such-terminal", -1, true);
  EXPECT_TRUE(ansi.scrollUpBy[2].empty());
  EXPECT_EQ(ansi.deleteLines[2], "\x1b[2M");
  EXPECT_EQ(ansi.rowUp, "\x1b[A");
  EXPECT_TRUE(ansi.columnAddress[10].empty());
}

TEST(TerminalCapabilities, Vt100HasNoColoursAndNoPadding) {
  const TerminalCapabilities caps = loadCapabilities("vt100", -1, false);
  EXPECT_EQ(caps.colours, 0);
  EXPECT_FALSE(caps.unicode);
  EXPECT_EQ(caps.moveTo(2, 10), "\x1b[2;10H");
  EXPECT_EQ(caps.resetAttributes.find("$<"), std::string::npos);
  EXPECT_EQ(caps.blink.find("$<"), std::string::npos);
  EXPECT_TRUE(caps.enterAlternateScreen.empty());
}

// The entry's key strings reach the key decoder, odd ones included: a VT52
// sends ESC A for Up, which would otherwise be Alt+A.
TEST(TerminalCapabilities, KeyStringsOfTheEntryDecode) {
  KeyDecoder vt52(loadCapabilities("vt52", -1, false).keys);
  vt52.feed("\x1b" "A\x1b" "D\x1bP\x1b?r", 0);
  for (const ScanCode want :
       {ScanCode::Up, ScanCode::Left, ScanCode::F1, ScanCode::Centre})
    EXPECT_EQ(vt52.next(0), extendedKey(want));

  const TerminalCapabilities xterm = loadCapabilities("xterm-256color", -1, true);
  const auto has = [&](const std::string& bytes, ScanCode code) {
    return std::any_of(xterm.keys.begin(), xterm.keys.end(), [&](const KeyRow& row) {
      return row.bytes == bytes && row.key == extendedKey(code);
    });
  };
  EXPECT_TRUE(has("\x1bOA", ScanCode::Up));           // kcuu1
  EXPECT_TRUE(has("\x1b[1;5A", ScanCode::CtrlUp));    // kUP5
  EXPECT_TRUE(has("\x1b[3;5~", ScanCode::CtrlDelete)); // kDC5
  EXPECT_TRUE(has("\x1b[24~", ScanCode::F12));        // kf12
  EXPECT_TRUE(loadCapabilities("no-such-terminal", -1, true).keys.empty());
}

TEST(TerminalCapabilities, UnknownTerminalFallsBackToAnsi) {
  for (const char* term : {"no-such-terminal-type", "", static_cast<const char*>(nullptr)}) {
    const TerminalCapabilities caps = loadCapabilities(term, -1, true);
    EXPECT_EQ(caps.colours, 8);
    EXPECT_EQ(caps.moveTo(3, 4), "\x1b[3;4H");
    EXPECT_EQ(caps.foreground[2], "\x1b[32m");
  }
}

}  // namespace
}  // namespace soundmenu
