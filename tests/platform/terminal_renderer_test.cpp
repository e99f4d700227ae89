// The renderer draws the Screen model into a terminal emulator (libvterm)
// fed with its bytes; the byte tests check what is sent, and how much.
#include "platform/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <random>
#include <string>

#include "screen/colours.h"
#include "screen/header.h"
#include "tests/harness/terminal_screen.h"

namespace soundmenu {
namespace {

// The Screen model with the renderer as its observer, as the terminal
// platform wires them; every byte sent is gathered in `sent`.
struct Rig : ScreenObserver {
  explicit Rig(TerminalCapabilities caps = ansiCapabilities(256))
      : caps(caps), renderer(caps) {
    screen.setObserver(this);
  }
  ~Rig() override { screen.setObserver(nullptr); }
  void consoleWritten(const ConsoleWrite& write) override {
    renderer.consoleWritten(screen, write, sent);
  }
  // What one present sends.
  std::string present() {
    const std::size_t before = sent.size();
    renderer.present(screen, sent);
    return sent.substr(before);
  }

  TerminalCapabilities caps;
  TerminalRenderer renderer;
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

// A Down redraw moves every row of the window by one entry; of names that
// share their start only the cells that differ go out.
TEST(TerminalRendererBytes, DownRedrawSendsOnlyTheChangedCells) {
  Rig rig;
  const auto drawWindow = [&](int first) {
    for (int r = 2; r <= 24; ++r) {
      char name[32];
      std::snprintf(name, sizeof name, "track%02d", first + r - 2);
      writeAt(rig.screen, r, 10, std::string(name) + "       ");
    }
    rig.screen.placeCursor(2, 10, true);
  };
  drawWindow(1);
  rig.present();
  drawWindow(2);
  const std::string down = rig.present();
  EXPECT_EQ(down.find("track"), std::string::npos)
      << "the unchanged start of each name is not sent again";
  std::size_t sequences = 0;
  for (std::size_t at = down.find('\x1b'); at != std::string::npos;
       at = down.find('\x1b', at + 1))
    ++sequences;
  EXPECT_LE(sequences, 24u) << "a cursor move per row and one back to the cursor";
  EXPECT_LT(down.size(), 23u * 10u);
}

TEST(TerminalRendererBytes, ConsoleTextIsSentAgainOverIdenticalCells) {
  Rig rig;
  writeAt(rig.screen, 2, 8, "  Exit    ");
  rig.present();
  rig.sent.clear();
  rig.screen.placeCursor(2, 8);
  rig.screen.writeConsole("  Exit");
  const std::size_t move = rig.sent.find(rig.caps.moveTo(2, 8));
  ASSERT_NE(move, std::string::npos) << rig.sent;
  EXPECT_NE(rig.sent.find("  Exit", move), std::string::npos) << rig.sent;
}

TEST(TerminalRendererBytes, PendingChangesGoOutBeforeConsoleText) {
  Rig rig;
  rig.present();
  writeAt(rig.screen, 10, 1, "pending");
  rig.screen.placeCursor(2, 1);
  rig.screen.writeConsole("spoken", true);
  const std::size_t pending = rig.sent.find("pending");
  const std::size_t spoken = rig.sent.find("spoken");
  ASSERT_NE(pending, std::string::npos);
  ASSERT_NE(spoken, std::string::npos);
  EXPECT_LT(pending, spoken);
  EXPECT_EQ(rig.sent.find('\n'), std::string::npos)
      << "line ends go out as cursor moves, which cannot scroll a taller "
         "terminal";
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

TEST_P(TerminalRendererColours, DrawsTheAttribute) {
  const ColourCase& c = GetParam();
  Rig rig(ansiCapabilities(c.colours));
  rig.screen.setColour((c.attribute & 15) + (c.attribute & 128) / 8,
                       (c.attribute >> 4) & 7);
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
  rig.screen.placeCursor(3, 1);
  rig.screen.writeConsole("ab\tc\r\ncd");
  view.feed(rig.sent);
  EXPECT_EQ(view.textAt(3, 1, 10), "ab      c9");
  EXPECT_EQ(view.textAt(4, 1, 3), "cd ");
  EXPECT_EQ(view.cursor(), std::make_pair(4, 3));
}

TEST(TerminalRendererPicture, ConsoleScrollRepaintsWhatMoved) {
  Rig rig;
  for (int r = 1; r <= kRows; ++r) writeAt(rig.screen, r, 1, "row " + std::to_string(r));
  TerminalScreen view;
  view.feed(rig.present());
  rig.screen.placeCursor(25, 1);
  rig.screen.writeConsole("a report that goes on past the last row", true);
  view.feed(rig.sent);
  ASSERT_EQ(rig.screen.rowText(1).substr(0, 6), "row 2 ");
  expectSamePicture(view, rig.screen);
  EXPECT_EQ(view.cursor(), std::make_pair(25, 1));
}

// Code points that would not fill the one cell they are given (a wide or
// combining one set into a cell by hand, controls) would move or corrupt
// the picture: they show as '?', and every later cell keeps its column.
TEST(TerminalRendererPicture, CodePointsThatWouldNotFillOneCell) {
  for (const bool unicode : {true, false}) {
    TerminalCapabilities caps = ansiCapabilities(256);
    caps.unicode = unicode;
    Rig rig(caps);
    const char32_t cells[] = {U'\u00e9', U'\u4e2d', U'\u0301', U'\x1b',
                              U'\u009b', U'\x7f', U'X'};
    for (int i = 0; i < 7; ++i) rig.screen.cell(4, 1 + i).ch = cells[i];
    rig.screen.cell(4, 10).ch = U'Y';
    TerminalScreen view;
    view.feed(rig.present());
    EXPECT_EQ(view.textAt(4, 1, 10), unicode ? "\u00e9?????X  Y" : "??????X  Y");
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
  view.feed(rig.sent);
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
  EXPECT_NE(second.find(rig.caps.moveTo(3, 3) + "\u8a9e"), std::string::npos)
      << second;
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
            "soundmenu needs at least 80x25 (this terminal is 60x20)     ");
  EXPECT_EQ(view.textAt(2, 1, 60), std::string(60, ' '));
  // The model goes on changing meanwhile, console writes included.
  rig.screen.placeCursor(2, 10);
  rig.screen.writeConsole("Play");
  view.feed(rig.sent);
  view.feed(rig.present());
  EXPECT_EQ(view.textAt(2, 1, 60), std::string(60, ' '));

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
  EXPECT_EQ(view.textAt(1, 1, 30), "soundmenu needs at least 80x25");
  EXPECT_EQ(view.textAt(2, 1, 30), "(this terminal is 30x25)      ");
}

}  // namespace
}  // namespace soundmenu
