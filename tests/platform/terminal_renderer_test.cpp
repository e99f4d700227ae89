// The renderer draws the Screen model into a terminal emulator (libvterm)
// fed with its bytes; the byte tests check what is sent, and how much.
#include "platform/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_times.h"
#include "platform/key_codes.h"
#include "screen/colours.h"
#include "screen/header.h"
#include "tests/harness/terminal_screen.h"

namespace soundmenu {
namespace {

// What one part of a plan sent, and its gap after the part before.
struct FramePart {
  std::string bytes;
  int gapMs = 0;
};

// The Screen model with the renderer and the frame planner as its
// observers, as the terminal platform wires them; every byte sent is
// gathered in `sent`.
struct Rig : ScreenObserver {
  explicit Rig(TerminalCapabilities caps = ansiCapabilities(256))
      : caps(caps), renderer(caps) {
    screen.setObserver(this);
  }
  ~Rig() override { screen.setObserver(nullptr); }
  void consoleWritten(const ConsoleWrite& write) override {
    planner.consoleWritten(write);
    renderer.consoleWritten(screen, write, sent);
  }
  // What one present sends.
  std::string present() {
    const std::size_t before = sent.size();
    renderer.present(screen, sent);
    planner.shownAll(screen);
    return sent.substr(before);
  }
  // What one plan sends, as the terminal platform paces it: a part without
  // a gap goes with the one before, a part that sends nothing gives its gap
  // to the next, and nothing waits before the first bytes. Each is also
  // added to `sent`.
  std::vector<FramePart> paced() {
    std::vector<FramePart> parts;
    int gap = 0;
    for (const PlannedPart& planned : planner.plan(screen)) {
      FramePart part{"", parts.empty() ? 0 : gap + planned.gapMs};
      renderer.renderPart(screen, planned, part.bytes);
      sent += part.bytes;
      gap = part.bytes.empty() ? gap + planned.gapMs : 0;
      if (part.bytes.empty()) continue;
      if (part.gapMs == 0 && !parts.empty())
        parts.back().bytes += part.bytes;
      else
        parts.push_back(std::move(part));
    }
    return parts;
  }

  TerminalCapabilities caps;
  TerminalRenderer renderer;
  FramePlanner planner;
  Screen screen;
  std::string sent;
};

void writeAt(Screen& screen, int row, int column, std::string_view text) {
  screen.placeCursor(row, column);
  screen.writeScreen(text);
}

TEST(TerminalRendererBytes, NothingChangedSendsNothing) {
  Rig rig;
  writeAt(rig.screen, 2, 10, "Exit");
  rig.present();
  EXPECT_EQ(rig.present(), "");
}

TEST(TerminalRendererBytes, ConsoleTextIsSentAgainOverIdenticalCells) {
  Rig rig;
  writeAt(rig.screen, 2, 8, "  Exit    ");
  rig.present();
  rig.screen.placeCursor(2, 8);
  rig.screen.writeConsole("  Exit");
  const std::string sent = rig.present();
  EXPECT_NE(sent.find("  Exit"), std::string::npos) << sent;
}

// A console write waits for the next present and then goes out first, as
// real output at the cursor, in the colours the screen path gave its cells
// meanwhile; its line end is a cursor move, which cannot scroll a taller
// terminal (nor a line feed from a row above the last).
TEST(TerminalRendererBytes, HeldConsoleTextGoesOutFirstInItsFinalColours) {
  Rig rig;
  rig.present();
  writeAt(rig.screen, 10, 1, "pending");
  rig.screen.placeCursor(2, 1);
  rig.screen.writeConsole("spoken", true);
  EXPECT_EQ(rig.sent.find("spoken"), std::string::npos) << "held until the next present";
  rig.screen.setColour(23, 0);
  writeAt(rig.screen, 2, 1, "spoken");
  const std::string sent = rig.present();
  const std::size_t spoken = sent.find("spoken");
  const std::size_t pending = sent.find("pending");
  ASSERT_NE(spoken, std::string::npos) << sent;
  ASSERT_NE(pending, std::string::npos) << sent;
  EXPECT_LT(spoken, pending);
  EXPECT_EQ(sent.find("spoken", spoken + 1), std::string::npos) << "sent once: " << sent;
  EXPECT_NE(sent.rfind("\x1b[5;7m", spoken), std::string::npos) << "already highlighted";
  harness::TerminalScreen taller(30, 80);
  taller.feed(rig.sent);
  EXPECT_EQ(taller.textAt(2, 1, 6), "spoken") << taller.dump();
  EXPECT_EQ(taller.textAt(10, 1, 7), "pending") << taller.dump();
}

using harness::CellStyle;
using harness::TerminalScreen;

void expectSamePicture(const TerminalScreen& view, const Screen& screen) {
  for (int r = 1; r <= kRows; ++r)
    EXPECT_EQ(view.rowText(r), screen.rowText(r)) << "row " << r << "\n"
                                                  << view.dump();
}

struct ColourCase {
  int colours;
  std::uint8_t attribute;
  CellStyle shown;
};

class TerminalRendererColours : public ::testing::TestWithParam<ColourCase> {};

void setAttribute(Screen& screen, std::uint8_t attribute) {
  screen.setColour((attribute & 15) + (attribute & 128) / 8, (attribute >> 4) & 7);
}

// Whatever attribute the cell before it has: nothing of it may leak, in one
// combined sequence or in the terminal's own strings.
TEST_P(TerminalRendererColours, DrawsTheAttribute) {
  const ColourCase& c = GetParam();
  for (const bool combined : {true, false}) {
    for (const std::uint8_t before : {0x07, 0x9F, 0x4E}) {
      SCOPED_TRACE(testing::Message() << "combined " << combined << " after " << int{before});
      TerminalCapabilities caps = ansiCapabilities(c.colours);
      caps.combinedAttributes = combined;
      Rig rig(caps);
      setAttribute(rig.screen, before);
      writeAt(rig.screen, 5, 4, "Y");
      setAttribute(rig.screen, c.attribute);
      writeAt(rig.screen, 5, 5, "X");
      TerminalScreen view;
      view.feed(rig.present());
      EXPECT_EQ(view.textAt(5, 5, 1), "X");
      const CellStyle s = view.style(5, 5);
      EXPECT_EQ(s.foreground, c.shown.foreground);
      EXPECT_EQ(s.background, c.shown.background);
      EXPECT_EQ(s.bold, c.shown.bold);
      EXPECT_EQ(s.blink, c.shown.blink);
      EXPECT_EQ(s.reverse, c.shown.reverse);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, TerminalRendererColours,
    ::testing::Values(
        // The terminal's own colours for light grey on black.
        ColourCase{256, 0x07, {-1, -1, false, false, false}},
        // Its highlight: blinking, shown reversed as well.
        ColourCase{256, 0x87, {-1, -1, false, true, true}},
        // White on blue: bright white is colour 15, DOS blue is ANSI 4.
        ColourCase{256, 0x1F, {15, 4, false, false, false}},
        ColourCase{256, 0x9F, {15, 4, false, true, true}},
        // Yellow (bright brown) on red: ANSI 3 + 8 on ANSI 1.
        ColourCase{256, 0x4E, {11, 1, false, false, false}},
        // Cyan on green, light red on black, black on light grey.
        ColourCase{16, 0x23, {6, 2, false, false, false}},
        ColourCase{16, 0x0C, {9, 0, false, false, false}},
        ColourCase{16, 0x70, {0, 7, false, false, false}},
        // Eight colours: bright foregrounds become bold.
        ColourCase{8, 0x1F, {7, 4, true, false, false}},
        ColourCase{8, 0x4E, {3, 1, true, false, false}},
        // No colours: plain, the highlight reversed.
        ColourCase{0, 0x07, {-1, -1, false, false, false}},
        ColourCase{0, 0x87, {-1, -1, false, true, true}}));

TEST(TerminalRendererPicture, StartUpHeader) {
  Rig rig;
  const Colours colours = coloursFromAttribute(7);
  drawHeader(rig.screen, colours, HeaderForm::StartUp);
  TerminalScreen view;
  view.feed(rig.sent);
  view.feed(rig.present());
  EXPECT_EQ(view.textAt(1, 1, 20), "         File List  ");
  EXPECT_EQ(view.style(1, 10), (CellStyle{-1, -1, false, true, true}));
  EXPECT_EQ(view.style(1, 18), (CellStyle{-1, -1, false, true, true}));
  EXPECT_EQ(view.style(1, 19), CellStyle{});
  EXPECT_EQ(view.cursor(), std::make_pair(2, 10));
  EXPECT_TRUE(view.cursorVisible());
}

TEST(TerminalRendererPicture, CursorHiddenUntilMadeVisible) {
  Rig rig;
  TerminalScreen view;
  view.feed(rig.present());
  EXPECT_FALSE(view.cursorVisible());
  rig.screen.placeCursor(3, 4, true);
  view.feed(rig.present());
  EXPECT_TRUE(view.cursorVisible());
  EXPECT_EQ(view.cursor(), std::make_pair(3, 4));
}

TEST(TerminalRendererPicture, DownRedrawLeavesTheModelsPicture) {
  Rig rig;
  TerminalScreen view;
  for (int first : {1, 2, 3}) {
    for (int r = 2; r <= 24; ++r)
      writeAt(rig.screen, r, 10,
              "name" + std::to_string(first * 7 + r) + "       ");
    view.feed(rig.present());
    expectSamePicture(view, rig.screen);
  }
}

// A tab goes to the console's next stop of 8, whatever the terminal's own
// tab stops are.
TEST(TerminalRendererPicture, ConsoleTabsAndLineEndsMoveTheCursor) {
  Rig rig;
  TerminalScreen view;
  rig.screen.placeCursor(3, 1);
  rig.screen.writeScreen("0123456789");
  rig.present();
  rig.screen.placeCursor(3, 1);
  rig.screen.writeConsole("ab\tc\r\ncd");
  rig.present();
  view.feed(rig.sent);
  EXPECT_EQ(view.textAt(3, 1, 10), "ab      c9");
  EXPECT_EQ(view.textAt(4, 1, 3), "cd ");
  EXPECT_EQ(view.cursor(), std::make_pair(4, 3));
}

// A line end on the bottom row (the information text, a report) goes out
// as a real line feed there: the terminal scrolls, nothing is repainted.
TEST(TerminalRendererPicture, ConsoleLineEndOnTheBottomRowScrollsTheTerminal) {
  for (const int height : {kRows, 30}) {
    SCOPED_TRACE(height);
    Rig rig;
    rig.renderer.resize(height, kColumns);
    for (int r = 1; r <= kRows; ++r) writeAt(rig.screen, r, 1, "row " + std::to_string(r));
    TerminalScreen view(height, kColumns);
    view.feed(rig.present());
    const std::size_t before = rig.sent.size();
    rig.screen.placeCursor(25, 1);
    rig.screen.writeConsole("a line of the text", true);
    const std::string sent = rig.sent.substr(before);
    view.feed(sent);
    ASSERT_EQ(rig.screen.rowText(1).substr(0, 6), "row 2 ");
    expectSamePicture(view, rig.screen);
    EXPECT_EQ(view.cursor(), std::make_pair(25, 1));
    EXPECT_NE(sent.find(rig.caps.moveTo(25, 1)), std::string::npos) << sent;
    EXPECT_NE(sent.find('\n'), std::string::npos) << sent;
    EXPECT_EQ(sent.find("row"), std::string::npos) << "nothing repainted: " << sent;
    EXPECT_LT(sent.size(), 60u) << sent;
  }
}

// Control characters that a screen-path write stores as they come (from a
// name or a player's text) would move or corrupt the picture: they show as
// '?', and every later cell keeps its column.
TEST(TerminalRendererPicture, ControlCharactersShowAsQuestionMarks) {
  for (const bool unicode : {true, false}) {
    TerminalCapabilities caps = ansiCapabilities(256);
    caps.unicode = unicode;
    Rig rig(caps);
    writeAt(rig.screen, 4, 1, "\u00e9\x1b\u009b\x7fX");
    writeAt(rig.screen, 4, 10, "Y");
    TerminalScreen view;
    view.feed(rig.present());
    EXPECT_EQ(view.textAt(4, 1, 10), unicode ? "\u00e9???X    Y" : "????X    Y");
  }
}

// Whatever the process locale: the widths are the renderer's own.
TEST(TerminalRendererPicture, WideCharactersAndMarksLandInTheModelsCells) {
  Rig rig;
  TerminalScreen view;
  writeAt(rig.screen, 2, 10, "\u65e5\u672c\u8a9e cafe\u0301 \U0001F3B5x");
  view.feed(rig.present());
  expectSamePicture(view, rig.screen);
  EXPECT_EQ(view.textAt(2, 22, 3), "\U0001F3B5x");
  EXPECT_EQ(view.textAt(2, 16, 6), " cafe\u0301 ");

  // Over half of a wide character, and a wide one over two halves.
  writeAt(rig.screen, 2, 11, "y");
  writeAt(rig.screen, 2, 13, "\u8a9e");
  view.feed(rig.present());
  expectSamePicture(view, rig.screen);

  // Console text: a wide character at column 80 goes on at the next row,
  // a mark in a later write joins its letter.
  rig.screen.placeCursor(5, 80);
  rig.screen.writeConsole("\u65e5\u672ce");
  rig.screen.writeConsole("\u0301");
  view.feed(rig.present());
  expectSamePicture(view, rig.screen);
  EXPECT_EQ(view.textAt(6, 1, 5), "\u65e5\u672ce\u0301");
  EXPECT_EQ(view.cursor(), std::make_pair(6, 6));
}

// The terminal shows the model's picture after any mix of wide
// characters, marks and narrow ones over each other, on both paths.
TEST(TerminalRendererPicture, WideCharactersOverEachOtherKeepThePicture) {
  const char* const pieces[] = {"a", "\u65e5", "\U0001F3B5", "\u0301", "e\u0301",
                                " ", "\u672c\u0302"};
  std::mt19937 random(14);
  Rig rig;
  TerminalScreen view;
  for (int step = 0; step < 300; ++step) {
    rig.screen.placeCursor(1 + random() % kRows, 1 + random() % kColumns);
    std::string text;
    for (int n = random() % 10; n > 0; --n) text += pieces[random() % std::size(pieces)];
    const bool lineEnd = random() % 6 == 0;
    if (random() % 2 == 0)
      rig.screen.writeScreen(text, lineEnd);
    else
      rig.screen.writeConsole(text, lineEnd);
    rig.present();
    view.feed(rig.sent);
    rig.sent.clear();
    for (int r = 1; r <= kRows; ++r)
      ASSERT_EQ(view.rowText(r), rig.screen.rowText(r))
          << "step " << step << ", row " << r << "\n" << view.dump();
  }
}

TEST(TerminalRendererBytes, AWideCharacterGoesOutOnceForItsTwoCells) {
  Rig rig;
  writeAt(rig.screen, 3, 1, "\u65e5\u672c");
  EXPECT_NE(rig.present().find("\u65e5\u672c"), std::string::npos);
  // Only the second character changed: the first is not sent again, and
  // no half goes out on its own.
  writeAt(rig.screen, 3, 3, "\u8a9e");
  const std::string second = rig.present();
  EXPECT_EQ(second.find("\u65e5"), std::string::npos) << second;
  EXPECT_NE(second.find("\u8a9e"), std::string::npos) << second;
  EXPECT_EQ(second.find('?'), std::string::npos) << second;

  // Console text over them goes out as the text, and nothing before it.
  rig.sent.clear();
  rig.screen.placeCursor(3, 1);
  rig.screen.writeConsole("\u672c\u65e5");
  rig.present();
  EXPECT_EQ(rig.sent.find("\u672c"), rig.sent.rfind("\u672c")) << rig.sent;
  EXPECT_NE(rig.sent.find("\u672c\u65e5"), std::string::npos) << rig.sent;
}

TEST(TerminalRendererPicture, WithoutUtf8WideCharactersKeepTheirTwoCells) {
  TerminalCapabilities caps = ansiCapabilities(256);
  caps.unicode = false;
  Rig rig(caps);
  writeAt(rig.screen, 2, 1, "\u65e5cafe\u0301x");
  TerminalScreen view;
  view.feed(rig.present());
  EXPECT_EQ(view.textAt(2, 1, 8), "??cafex ");
}

TEST(TerminalRendererPicture, SmallTerminalShowsTheNoticeUntilLargeEnough) {
  Rig rig;
  writeAt(rig.screen, 2, 10, "Exit");
  rig.screen.placeCursor(2, 10, true);
  TerminalScreen view;
  view.feed(rig.present());

  rig.renderer.resize(20, 60);
  view.resize(20, 60);
  view.feed(rig.present());
  EXPECT_EQ(view.textAt(1, 1, 60),
            "soundmenu needs at least 80x24 (this terminal is 60x20);    ");
  const std::string leaves = "Ctrl-C leaves" + std::string(60 - 13, ' ');
  EXPECT_EQ(view.textAt(2, 1, 60), leaves);
  EXPECT_EQ(view.textAt(3, 1, 60), std::string(60, ' '));
  // The model goes on changing meanwhile, console writes included.
  rig.screen.placeCursor(2, 10);
  rig.screen.writeConsole("Play");
  view.feed(rig.sent);
  view.feed(rig.present());
  EXPECT_EQ(view.textAt(2, 1, 60), leaves);

  rig.renderer.resize(25, 80);
  view.resize(25, 80);
  view.feed(rig.present());
  expectSamePicture(view, rig.screen);
  EXPECT_EQ(view.textAt(2, 10, 4), "Play");
  EXPECT_TRUE(view.cursorVisible());
}

TEST(TerminalRendererPicture, NarrowTerminalWrapsTheNotice) {
  Rig rig;
  rig.renderer.resize(25, 30);
  TerminalScreen view(25, 30);
  view.feed(rig.present());
  EXPECT_EQ(view.textAt(1, 1, 30), "soundmenu needs at least 80x24");
  EXPECT_EQ(view.textAt(2, 1, 30), "(this terminal is 30x25);     ");
  EXPECT_EQ(view.textAt(3, 1, 30), "Ctrl-C leaves                 ");
}

// --- whole frames of the menu ---------------------------------------------

// Entries as the menu shows them: the control entries, 30 names, blanks.
std::vector<std::string> menuEntries() {
  std::vector<std::string> e = {"Exit    ", "Play    ", "Replay  "};
  const char* names[] = {"alpha", "banjo", "cello", "drum", "echo", "fife", "gong",
                         "harp", "horn", "kazoo", "lute", "lyre", "mbira", "oboe",
                         "organ", "piano", "rebec", "sitar", "tabla", "tuba",
                         "viola", "xylo", "zither", "zurna", "a long name here",
                         "b long name here", "c", "d", "e", "f"};
  for (const char* n : names) e.push_back(n);
  for (int i = 0; i < 23; ++i) e.push_back("    ");
  return e;
}

// The redraw: entries from `first` (0 based) on rows 24 up to 2 from column
// 10 with seven blanks after each; then the cursor entry marked, announced
// (the console write "  name" at row 2 column 8, the name again in the
// highlight) or quietly.
void drawMenu(Rig& rig, int first, bool announced) {
  static const std::vector<std::string> entries = menuEntries();
  const Colours colours = coloursFromAttribute(7);
  Screen& screen = rig.screen;
  rig.planner.frameBegins(
      Frame{2, 24, first, FrameEntry{2, 8, 10, entries[static_cast<std::size_t>(first)], announced}});
  for (int r = 24; r >= 2; --r)
    writeAt(screen, r, 10, entries[static_cast<std::size_t>(first + r - 2)] + "       ");
  const std::string& name = entries[static_cast<std::size_t>(first)];
  if (announced) {
    writeAt(screen, 2, 8, "> ");
    screen.placeCursor(2, 8);
    screen.writeConsole("  " + name);
    setHighlightColour(screen, colours);
    writeAt(screen, 2, 10, name);
    setNormalColour(screen, colours);
  } else {
    writeAt(screen, 2, 10, name);
    writeAt(screen, 2, 8, "  ");
  }
  screen.placeCursor(2, 10, true);
}

std::string joined(const std::vector<FramePart>& parts) {
  std::string all;
  for (const FramePart& p : parts) all += p.bytes;
  return all;
}

std::size_t count(const std::string& in, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
  return n;
}

// The order the screen readers follow: the field cleared (its blanks before
// the name left as they were written, not erased, so that the row keeps its
// text up to the cursor for a terminal that gives readers rows without
// their erased ends); after a short gap
// "  name" in the highlight, once, the cursor after it (where a reader that
// speaks text ending at the cursor looks); after another gap the list's
// scroll and the new bottom row between a saved and a restored cursor, so
// that row 2 is not addressed from another row, and in the same write the
// cursor back along row 2 to the name.
TEST(TerminalRendererFrames, AnnouncedMoveLeavesClearedFieldThenNameThenScroll) {
  Rig rig;
  TerminalScreen view;
  drawMenu(rig, 0, true);
  view.feed(joined(rig.paced()));
  drawMenu(rig, 1, true);
  const std::vector<FramePart> parts = rig.paced();
  view.feed(joined(parts));
  ASSERT_EQ(parts.size(), 3u) << joined(parts);
  EXPECT_EQ(parts[0].gapMs, 0);
  EXPECT_EQ(parts[0].bytes, "\x1b[K");
  EXPECT_EQ(parts[1].gapMs, kClearedFieldGapMs);
  EXPECT_EQ(parts[1].bytes, "\b\b  \x1b[5;7mPlay    \x1b[m\x1b[2;18H");
  EXPECT_EQ(parts[2].gapMs, kEntryGapMs);
  EXPECT_EQ(parts[2].bytes, "\x1b" "7\r\n\x1b[M\x1b[24;1H\x1b[L\t viola\x1b" "8\r\t ");
  expectSamePicture(view, rig.screen);
  EXPECT_EQ(view.style(2, 10), (CellStyle{-1, -1, false, true, true}));
  EXPECT_EQ(view.cursor(), std::make_pair(2, 10));
}

// After Up or Down the entry leaves first, whole over the one before, with
// the cursor back on the name; in the same write a blank after the header
// comes or goes between a saved and a restored cursor. The picture stays,
// but the text before the cursor, as a terminal gives it to readers without
// a row's erased end, changes length: a reader that follows the cursor by
// that offset takes it as a move and reads the entry's line, once.
TEST(TerminalRendererFrames, AfterALineKeyTheEntryLeavesFirstAndMovesTheCaretsOffset) {
  Rig rig;
  TerminalScreen view;
  writeAt(rig.screen, 1, 10, "File List");
  drawMenu(rig, 0, true);
  view.feed(joined(rig.paced()));
  // From the end of the entry to the blank after the header by its
  // address, and back.
  struct Step {
    const char* name;
    std::string caretBlank;
  };
  const Step steps[] = {
      {"Play", "\x1b" "7\x1b[1;19H \x1b" "8"},
      {"Replay", "\x1b" "7\x1b[1;19H\x1b[K\x1b" "8"},
      {"alpha", "\x1b" "7\x1b[1;19H \x1b" "8"},
  };
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(steps[step - 1].name);
    rig.planner.keyRead(extendedKey(ScanCode::Down));
    drawMenu(rig, step, false);
    const std::vector<FramePart> parts = rig.paced();
    view.feed(joined(parts));
    ASSERT_EQ(parts.size(), 2u) << joined(parts);
    const std::string& entry = parts[0].bytes;
    EXPECT_EQ(entry.find(std::string(steps[step - 1].name)), 0u) << entry;
    EXPECT_EQ(count(entry, steps[step - 1].caretBlank), 1u) << entry;
    EXPECT_TRUE(entry.ends_with("\x1b[2;10H")) << entry;
    EXPECT_EQ(parts[1].gapMs, kEntryGapMs);
    expectSamePicture(view, rig.screen);
    EXPECT_EQ(view.cursor(), std::make_pair(2, 10));
  }
}

// Keypad 5, or a letter that keeps the entry: nothing moves, but the field
// is cleared first, so that the name is new to a reader comparing screens.
TEST(TerminalRendererFrames, AnnouncingTheEntryShownClearsItFirst) {
  Rig rig;
  TerminalScreen view;
  drawMenu(rig, 5, true);
  view.feed(joined(rig.paced()));
  drawMenu(rig, 5, true);
  const std::vector<FramePart> parts = rig.paced();
  view.feed(joined(parts));
  ASSERT_EQ(parts.size(), 2u) << joined(parts);
  EXPECT_EQ(parts[0].bytes.find("cello"), std::string::npos);
  EXPECT_NE(parts[0].bytes.find("\x1b[K"), std::string::npos);
  EXPECT_EQ(count(parts[1].bytes, "cello"), 1u);
  expectSamePicture(view, rig.screen);
}

// Lines offered again over the same text (the player set-up after n): every
// line's field is cleared first, then each line goes out once, so that a
// reader comparing screens takes them all as new.
TEST(TerminalRendererFrames, LinesWrittenAgainOverThemselvesAreClearedFirst) {
  const std::vector<std::pair<int, std::string>> lines = {
      {8, " Please press the number"}, {10, " 1 = play"}, {11, " 2 = plany"}};
  Rig rig;
  TerminalScreen view;
  const auto offer = [&] {
    for (const auto& [row, text] : lines) {
      rig.screen.placeCursor(row, 1);
      rig.screen.writeConsole(text, true);
    }
  };
  offer();
  view.feed(joined(rig.paced()));
  offer();
  const std::vector<FramePart> parts = rig.paced();
  view.feed(joined(parts));
  ASSERT_EQ(parts.size(), 2u) << joined(parts);
  EXPECT_EQ(parts[1].gapMs, kClearedFieldGapMs);
  for (const auto& [row, text] : lines) {
    EXPECT_EQ(parts[0].bytes.find(text), std::string::npos) << parts[0].bytes;
    EXPECT_EQ(count(parts[1].bytes, text), 1u) << parts[1].bytes;
  }
  expectSamePicture(view, rig.screen);
}

// One frame holding console writes on rows other than the entry's: the
// header's, written before the entry, leaves first, with it; a bottom-row
// line written after it leaves after the entry. Each goes out once, as
// console output, although the terminal shows that text already.
TEST(TerminalRendererFrames, ConsoleWritesOnOtherRowsLeaveOnceInTheOrderWritten) {
  Rig rig;
  TerminalScreen view;
  writeAt(rig.screen, 1, 10, "File List");
  writeAt(rig.screen, 25, 1, "play FAIL no device");
  drawMenu(rig, 0, true);
  view.feed(joined(rig.paced()));
  rig.screen.placeCursor(1, 10);
  rig.screen.writeConsole("File List");
  drawMenu(rig, 1, true);
  rig.screen.placeCursor(25, 1);
  rig.screen.writeConsole("play FAIL no device");
  rig.screen.placeCursor(2, 10, true);
  const std::vector<FramePart> parts = rig.paced();
  view.feed(joined(parts));
  const std::string all = joined(parts);
  ASSERT_EQ(count(all, "File List"), 1u) << all;
  ASSERT_EQ(count(all, "play FAIL no device"), 1u) << all;
  ASSERT_EQ(count(all, "Play    "), 1u) << all;
  EXPECT_LT(all.find("File List"), all.find("Play    ")) << all;
  EXPECT_GT(all.find("play FAIL no device"), all.find("Play    ")) << all;
  expectSamePicture(view, rig.screen);
  EXPECT_EQ(view.cursor(), std::make_pair(2, 10));
}

// Without a plan, when row 2 changes in place while rows 3 to 24 move, the
// scroll leaves row 2 out: it scrolls rows 3 to 24 and draws on row 2 only
// the cell that changed, not the whole row a scroll from row 2 would move.
TEST(TerminalRendererBytes, RowTwoChangedInPlaceIsLeftOutOfTheScrollBelowIt) {
  Rig rig;
  TerminalScreen view;
  const std::vector<std::string> entries = menuEntries();
  const auto draw = [&](int first, std::string_view mark) {
    writeAt(rig.screen, 2, 8, std::string(mark) + "Exit");
    for (int r = 3; r <= 24; ++r)
      writeAt(rig.screen, r, 10, entries[static_cast<std::size_t>(first + r - 2)] + "       ");
    rig.screen.placeCursor(2, 10, true);
  };
  draw(1, "  ");
  view.feed(rig.present());
  draw(2, "> ");
  const std::string sent = rig.present();
  view.feed(sent);
  // Rows 3 to 24 up by one (the cursor to row 3 by a line end), then the
  // changed cell of row 2 and the new bottom row, the cursor kept.
  EXPECT_EQ(sent, "\x1b" "7\r\n\x1b[M\x1b[24;1H\x1b[L\x1b[2;8H>\x1b[24;10Hxylo\x1b" "8");
  expectSamePicture(view, rig.screen);
}

// The first frame has nothing to clear and sends the menu without gaps.
TEST(TerminalRendererFrames, FirstFrameNeedsNoGaps) {
  Rig rig;
  drawMenu(rig, 0, true);
  for (const FramePart& part : rig.paced()) EXPECT_EQ(part.gapMs, 0);
  TerminalScreen view;
  view.feed(rig.sent);
  expectSamePicture(view, rig.screen);
}

struct TerminalCase {
  const char* name;
  TerminalCapabilities caps;
  std::string scroll;  // of rows 3 to 24; "" where the rows are rewritten
  bool readable;       // libvterm reads its sequences
};

TerminalCapabilities withoutScrolling(TerminalCapabilities caps) {
  caps.scrollRegions = false;
  caps.deleteLine = caps.insertLine = "";
  return caps;
}

std::vector<TerminalCase> terminalCases() {
  return {
      {"xterm-256color", loadCapabilities("xterm-256color", -1, true),
       "\x1b[M\x1b[24d\x1b[L", true},
      {"linux", loadCapabilities("linux", -1, false), "\x1b[M\x1b[24d\x1b[L", true},
      {"vt100", loadCapabilities("vt100", -1, false), "\x1b[3;24r", true},
      {"sun: lines deleted and inserted", loadCapabilities("sun", -1, false),
       "\x1b[M\x1b[24;1H\x1b[L", false},
      {"vt52: no way to scroll part of the screen", loadCapabilities("vt52", -1, false), "",
       false},
      {"ANSI without scrolling", withoutScrolling(ansiCapabilities(8)), "", true},
  };
}

// A one-line move, announced (Space) or quiet (Down), scrolls the list
// where the terminal can and rewrites its rows where it cannot; the picture
// is the model's either way. The entry leaves first, whole and once (an
// announced one from its field's first cell, although the cells before its
// name show blanks already); the list follows after a gap.
TEST(TerminalRendererFrames, OneLineMovesOnEachKindOfTerminal) {
  for (const TerminalCase& c : terminalCases()) {
    SCOPED_TRACE(c.name);
    Rig rig(c.caps);
    TerminalScreen view;
    drawMenu(rig, 3, true);
    view.feed(joined(rig.paced()));
    struct Move {
      int first;
      bool announced;
      const char* name;
      const char* rowAfter;  // row 3's new text, which a scroll brings
    };
    for (const Move& m : {Move{4, true, "banjo", "cello"}, Move{5, false, "cello", "drum"}}) {
      SCOPED_TRACE(m.name);
      drawMenu(rig, m.first, m.announced);
      const std::vector<FramePart> parts = rig.paced();
      const std::string all = joined(parts);
      view.feed(all);
      ASSERT_GE(parts.size(), 2u) << all;
      EXPECT_EQ(count(all, m.name), 1u) << all;
      if (m.announced) {
        // From column 8: by its address, back to the row's start and right,
        // or two columns left from the name's first cell.
        const std::string left = rig.caps.columnLeft + rig.caps.columnLeft + "  ";
        const std::string back = "\r" + rig.caps.columnsRight[7] + "  ";
        EXPECT_TRUE(all.find(std::string(rig.caps.moveTo(2, 8)) + "  ") != std::string::npos ||
                    (!rig.caps.columnsRight[7].empty() && all.find(back) != std::string::npos) ||
                    (!rig.caps.columnLeft.empty() && all.find(left) != std::string::npos))
            << all;
      }
      const FramePart& last = parts.back();
      EXPECT_EQ(last.bytes.find(m.name), std::string::npos) << "the entry before the rest";
      EXPECT_EQ(last.gapMs, kEntryGapMs);
      if (c.scroll.empty()) {
        // Row 3 reached from row 2: by its address, or a line feed alone
        // (from column 10), or CR LF and a move right, by tab or not.
        const auto has = [&](const std::string& s) {
          return last.bytes.find(s) != std::string::npos;
        };
        EXPECT_TRUE(has(std::string(rig.caps.moveTo(3, 10))) ||
                    last.bytes.starts_with(rig.caps.saveCursor + "\n") ||
                    has("\r\n" + rig.caps.columnsRight[9]) || has("\r\n\t "))
            << "row 3 rewritten: " << all;
      } else {
        EXPECT_NE(last.bytes.find(c.scroll), std::string::npos) << all;
        EXPECT_EQ(last.bytes.find(m.rowAfter), std::string::npos) << "row 3 came by the scroll";
        EXPECT_LT(all.size(), 90u) << all;
      }
      if (c.readable) expectSamePicture(view, rig.screen);
    }
  }
}

// A jump that leaves nothing of the list blanks its rows at once: by one
// erase to the screen's end where nothing shows below the list, by deleted
// and inserted lines where the bottom row holds a text, which stays.
TEST(TerminalRendererFrames, AJumpClearsTheListAndKeepsTheBottomRow) {
  for (const char* bottom : {"", "3 files left out"}) {
    SCOPED_TRACE(bottom);
    Rig rig;
    TerminalScreen view;
    writeAt(rig.screen, 25, 1, bottom);
    drawMenu(rig, 0, true);
    view.feed(joined(rig.paced()));
    drawMenu(rig, 26, true);
    const std::string all = joined(rig.paced());
    view.feed(all);
    if (*bottom == '\0')
      EXPECT_NE(all.find("\x1b[J"), std::string::npos) << all;
    else
      EXPECT_EQ(all.find(bottom), std::string::npos) << "the bottom row sent again: " << all;
    expectSamePicture(view, rig.screen);
  }
}

// Moves of a few lines either way, and a page, all end in the model's
// picture, whichever way the renderer chose to get there.
TEST(TerminalRendererFrames, MovesOfAnySizeEndInTheModelsPicture) {
  for (const bool scrolls : {true, false}) {
    Rig rig(scrolls ? ansiCapabilities(256) : withoutScrolling(ansiCapabilities(256)));
    TerminalScreen view;
    for (const int first : {0, 1, 4, 3, 25, 27, 5, 2, 30, 29}) {
      drawMenu(rig, first, first % 2 == 0);
      view.feed(joined(rig.paced()));
      expectSamePicture(view, rig.screen);
      for (int c = 8; c <= 30; ++c)
        EXPECT_EQ(view.style(2, c).reverse, rig.screen.cell(2, c).attr > 127)
            << "entry " << first << " column " << c;
    }
  }
}

// On 24 rows the picture loses its row 24, the window's last entry: rows 1
// to 23 show as they are, the bottom row on the terminal's row 24, through
// moves of every size (scrolled or rewritten), bottom-row notices and line
// ends there that scroll the whole screen.
TEST(TerminalRendererFrames, TwentyFourRowsShowThePictureWithoutItsRow24) {
  for (const TerminalCase& c : terminalCases()) {
    if (!c.readable) continue;
    SCOPED_TRACE(c.name);
    Rig rig(c.caps);
    rig.renderer.resize(24, kColumns);
    TerminalScreen view(24, kColumns);
    const auto expectShortPicture = [&](const char* when) {
      for (int r = 1; r <= 23; ++r)
        EXPECT_EQ(view.rowText(r), rig.screen.rowText(r)) << when << " row " << r << "\n" << view.dump();
      EXPECT_EQ(view.rowText(24), rig.screen.rowText(25)) << when << "\n" << view.dump();
    };
    // Everything sent goes to the view: a line end on the bottom row leaves
    // at once, outside any present.
    std::size_t fed = 0;
    const auto feed = [&] {
      view.feed(rig.sent.substr(fed));
      fed = rig.sent.size();
    };
    for (const int first : {0, 1, 4, 3, 25, 27, 5, 2, 30, 29}) {
      drawMenu(rig, first, first % 2 == 0);
      rig.paced();
      feed();
      expectShortPicture("a move");
      EXPECT_EQ(view.cursor(), std::make_pair(2, 10));
    }
    rig.screen.placeCursor(25, 1);
    rig.screen.writeConsole("soundmenu: a notice");
    rig.screen.placeCursor(2, 10);
    rig.present();
    feed();
    expectShortPicture("a notice");
    EXPECT_EQ(view.textAt(24, 1, 19), "soundmenu: a notice");
    for (int r = 1; r <= kRows; ++r) writeAt(rig.screen, r, 1, "row " + std::to_string(r) + "   ");
    rig.present();
    feed();
    for (const char* line : {"a line of the text", "and another"}) {
      rig.screen.placeCursor(25, 1);
      rig.screen.writeConsole(line, true);
      rig.present();
      feed();
      expectShortPicture(line);
    }
  }
}

TEST(TerminalRendererPicture, BelowTwentyFourRowsTheNoticeSaysTheKeyThatLeaves) {
  Rig rig;
  for (const auto& [rows, columns] : {std::pair{23, 80}, std::pair{24, 79}}) {
    rig.renderer.resize(rows, columns);
    TerminalScreen view(rows, columns);
    view.feed(rig.present());
    const std::string notice = "soundmenu needs at least 80x24 (this terminal is " +
                               std::to_string(columns) + "x" + std::to_string(rows) +
                               "); Ctrl-C leaves";
    EXPECT_EQ(view.textAt(1, 1, static_cast<int>(notice.size())), notice);
  }
  rig.renderer.resize(24, 80);
  EXPECT_FALSE(rig.renderer.tooSmall());
}

// A changed stretch goes out whole: an unchanged gap shorter than a cursor
// address is sent again; a tail that becomes blank is erased when that is
// shorter, never where the erase would not give the model's colours.
TEST(TerminalRendererBytes, RowsGoOutAsWholeStretches) {
  struct Case {
    const char* what;
    bool backColourErase;
    std::uint8_t colour;  // attribute of the rows
    std::string before, after;
    std::vector<std::string> sentIn, notSent;
  } cases[] = {
      // A gap shorter than the move right over it ("ESC [ 2 C") goes again.
      {"short gap re-sent", true, 7, "abcdef", "aXcdYf", {"XcdY"}, {}},
      {"long gap skipped", true, 7, "a" + std::string(20, '-') + "b",
       "X" + std::string(20, '-') + "Y", {"X\x1b[20CY"}, {"-"}},
      {"blank tail erased", true, 7, "a long name here", "short", {"short\x1b[K"}, {"     "}},
      {"no erase in colour without bce", false, 0x1F, "a long name here", "short",
       {"short           "}, {"\x1b[K"}},
      {"erase in colour with bce", true, 0x1F, "a long name here", "short", {"short\x1b[K"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalCapabilities caps = ansiCapabilities(256);
    caps.backColourErase = c.backColourErase;
    Rig rig(caps);
    rig.screen.setColour(c.colour & 15, c.colour >> 4);
    rig.screen.clear();
    writeAt(rig.screen, 5, 10, c.before);
    rig.present();
    writeAt(rig.screen, 5, 10, c.after + std::string(c.before.size() - c.after.size(), ' '));
    const std::string sent = rig.present();
    for (const std::string& in : c.sentIn) EXPECT_NE(sent.find(in), std::string::npos) << sent;
    for (const std::string& out : c.notSent) EXPECT_EQ(sent.find(out), std::string::npos) << sent;
    TerminalScreen view;
    view.feed(rig.sent);
    expectSamePicture(view, rig.screen);
    EXPECT_EQ(view.style(5, 40).background, c.colour == 7 ? -1 : 4);
  }
}

// Every byte of a frame after each kind of key, on xterm: the shortest
// moves it has (a row up, a row's or a column's address) and no byte that
// neither the picture nor a reader needs. The field is emptied by one
// erase, its blanks before the name left as they stand written; the list's
// new row reached by its row's address; a jump that leaves nothing of the
// list erases it from the cursor, which never leaves the entry's row. The
// entry's own cursor moves (the caret's blank, the placement after it) stay
// whole addresses, which a reader that speaks the stream waits for.
TEST(TerminalRendererBytes, EachKeysFrameTakesTheShortestWay) {
  struct Case {
    const char* what;
    int from, to;   // the entries on row 2 before and after
    bool announced;
    std::optional<ScanCode> key;  // the key read before the frame; none: a letter
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"Down", 0, 1, false, ScanCode::Down,
       {"Play    \x1b" "7\x1b[1;19H \x1b" "8\x1b[2;10H",
        "\x1b" "7\r\n\x1b[M\x1b[24d\x1b[L\t viola\x1b" "8"}},
      {"Up", 1, 0, false, ScanCode::Up,
       {"Exit    \x1b" "7\x1b[1;19H \x1b" "8\x1b[2;10H",
        "\x1b" "7\r\x1b[24d\x1b[M\x1b[3d\x1b[L\t Play\x1b" "8"}},
      {"Space", 0, 1, true, std::nullopt,
       {"\x1b[K", "\b\b  \x1b[5;7mPlay    \x1b[m\x1b[2;18H",
        "\x1b" "7\r\n\x1b[M\x1b[24d\x1b[L\t viola\x1b" "8\r\t "}},
      {"End", 0, 32, true, std::nullopt,
       {"\x1b[K", "\b\b  \x1b[5;7mf\x1b[m\x1b[2;11H", "\x1b[J\b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(loadCapabilities("xterm-256color", -1, true));
    TerminalScreen view;
    writeAt(rig.screen, 1, 10, "File List");
    drawMenu(rig, c.from, true);
    view.feed(joined(rig.paced()));
    rig.planner.keyRead(c.key ? extendedKey(*c.key) : std::string("f"));
    drawMenu(rig, c.to, c.announced);
    const std::vector<FramePart> parts = rig.paced();
    view.feed(joined(parts));
    ASSERT_EQ(parts.size(), c.parts.size()) << joined(parts);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].bytes, c.parts[i]) << i;
    expectSamePicture(view, rig.screen);
    EXPECT_EQ(view.cursor(), std::make_pair(2, 10));
  }
}

// Where the renderer does not know how far the entry's row reaches as text
// (an outside program may have written on the terminal, and only the row's
// end was erased since), the field's blanks before the name are written
// again after its erase, so that the row's text still reaches the cursor.
TEST(TerminalRendererBytes, TheFieldsBlanksAreWrittenWhereTheRowsTextIsNotKnown) {
  Rig rig;
  TerminalScreen view;
  drawMenu(rig, 5, false);
  view.feed(joined(rig.paced()));
  rig.renderer.forgetRowEnds(rig.screen);
  view.feed(rig.present());
  drawMenu(rig, 6, true);
  const std::vector<FramePart> parts = rig.paced();
  view.feed(joined(parts));
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts[0].bytes, "\x1b[K\b\b  ");
  expectSamePicture(view, rig.screen);
}

}  // namespace
}  // namespace soundmenu
