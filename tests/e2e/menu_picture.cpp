/*
 * Judges the emulated terminal's picture of the menu and waits for it to become the wanted one.
 * showsEntry compares row 2 with one entry; reaches polls it until it holds, settlesOn also wants
 * the frame finished with the entry still there, and exitsFromTheTop uses that to leave the
 * program. The waits return an AssertionResult, so a failure carries the picture that was seen.
 */
#include "tests/e2e/menu_picture.h"

#include <chrono>

#include "tests/e2e/keys.h"
#include "text/width.h"

namespace soundmenu::e2e {

namespace {

constexpr int kRow = 2;
constexpr int kNameColumn = 10;
// Blanks wanted after the name keep a longer name with the same beginning from matching, as "bell
// tower" would for "bell".
constexpr int kBlanksAfterName = 7;

bool highlighted(const PtyTerminal& t, int column) {
  const harness::CellStyle a = t.style(kRow, column);
  return a.blink && a.reverse;
}

bool plain(const PtyTerminal& t, int column) {
  const harness::CellStyle a = t.style(kRow, column);
  return !a.blink && !a.reverse;
}

// Cells a UTF-8 text takes: two for a wide character, none for a mark.
int cellsOf(std::string_view text) { return textCells(text); }

}  // namespace

// For "bell", 4 cells long, the text compared runs over 2 + 4 + 7 = 13 cells, columns 8 to 20, and
// the highlight may cover columns 10 to 13 alone.
bool showsEntry(const PtyTerminal& t, std::string_view name, Mark mark) {
  // Counted in cells, as textAt and the loop below go by columns; a wide character has more bytes
  // than cells.
  const int length = cellsOf(name);
  if (t.textAt(kRow, kNameColumn - 2, length + 2 + kBlanksAfterName) !=
      "  " + std::string(name) + std::string(kBlanksAfterName, ' '))
    return false;
  if (t.cursor() != std::make_pair(kRow, kNameColumn) || !t.cursorVisible()) return false;
  for (int c = kNameColumn - 2; c < kNameColumn + length + kBlanksAfterName; ++c) {
    const bool inName = c >= kNameColumn && c < kNameColumn + length;
    const bool wanted = inName && mark == Mark::Announced;
    if (wanted ? !highlighted(t, c) : !plain(t, c)) return false;
  }
  return true;
}

std::string fullRow(std::string_view text) {
  std::string row(text);
  // resize counts bytes, so the result fills 80 cells just for text of one byte a cell; longer
  // text is cut.
  row.resize(80, ' ');
  return row;
}

bool showsHeader(const PtyTerminal& t) { return t.textAt(1, 10, 9) == "File List"; }

std::string describeEntry(const PtyTerminal& t) {
  std::string marks;
  // A '?' marks a cell with one of blink and reverse but not both.
  for (int c = 8; c <= 30; ++c) marks += highlighted(t, c) ? '^' : plain(t, c) ? ' ' : '?';
  const auto [row, column] = t.cursor();
  return "row 2 from column 8: [" + t.textAt(kRow, 8, 23) + "]\n" +
         "highlighted (^):     [" + marks + "]\n" + "cursor at " + std::to_string(row) +
         "," + std::to_string(column) + (t.cursorVisible() ? " visible" : " hidden") + "\n";
}

::testing::AssertionResult reaches(PtyTerminal& t, std::string_view name, Mark mark) {
  if (t.waitFor([&](const PtyTerminal& s) { return showsEntry(s, name, mark); }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "wanted [" << name << "] " << (mark == Mark::Announced ? "announced" : "quiet")
         << "\n" << describeEntry(t) << t.dump();
}

// The entry shows first and the rest of the frame follows within the
// pause: done once the program waits for input, or, where it never rests (a
// joystick device that floods it), once its output has stopped for longer
// than the frame's gaps.
bool frameComplete(PtyTerminal& t) {
  if (t.waitUntilIdle(harness::kIdleQuiet, std::chrono::seconds(5))) return true;
  // Silence is timed from here, not from the last output, so a terminal that is already quiet is
  // still watched for the whole of kOutputQuiet; each growth of the output starts the time again.
  std::size_t seen = t.output().size();
  auto since = std::chrono::steady_clock::now();
  return t.waitFor([&](const PtyTerminal& s) {
    const auto now = std::chrono::steady_clock::now();
    if (s.output().size() != seen) {
      seen = s.output().size();
      since = now;
    }
    return now - since > harness::kOutputQuiet;
  });
}

::testing::AssertionResult settlesOn(PtyTerminal& t, std::string_view name, Mark mark) {
  if (::testing::AssertionResult shown = reaches(t, name, mark); !shown) return shown;
  // The entry is looked at again after the frame ends, since the rest of the output may have moved
  // the cursor or changed the row.
  if (frameComplete(t) && showsEntry(t, name, mark)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "[" << name << "] did not stay\n" << describeEntry(t) << t.dump();
}

::testing::AssertionResult exitsFromTheTop(PtyTerminal& t) {
  t.send(keys::kHome);
  // Enter must wait until Exit is current, or it would act on the entry the cursor is leaving.
  if (::testing::AssertionResult top = settlesOn(t, kExit); !top) return top;
  t.send(keys::kEnter);
  if (!t.waitForExit()) return ::testing::AssertionFailure() << "did not end\n" << t.dump();
  if (t.exitStatus() != 0)
    return ::testing::AssertionFailure() << "exit status " << t.exitStatus().value_or(-1);
  return ::testing::AssertionSuccess();
}

}  // namespace soundmenu::e2e
