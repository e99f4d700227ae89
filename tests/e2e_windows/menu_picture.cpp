/*
 * Judges pictures of the console by text, colour and cursor together, and wraps those checks in
 * waits that report what was on the screen. The waits accept a picture only once the program has
 * settled and the check holds on a picture read afterwards, so a half-drawn frame or a passing
 * state does not count. The exit helper is built from the same waits, sending its next key only
 * when the last one has taken effect.
 */
#include "tests/e2e_windows/menu_picture.h"

#include <cstdio>

namespace soundmenu::e2e_windows {

namespace {

constexpr int kRow = 2;
constexpr int kNameColumn = 10;
constexpr int kBlanksAfterName = 7;

// Cells are counted on the widened name, since a name beyond ASCII has more bytes than cells:
// "café" is 5 bytes in UTF-8 but 4 cells.
int cellsOf(std::string_view name) { return static_cast<int>(widen(name).size()); }

std::string describeEntry(const Picture& p, WORD normal) {
  std::string marks;
  for (int c = 8; c <= 30; ++c) {
    const WORD a = p.attribute(kRow, c);
    // A '?' stands for a colour that is neither of the two expected.
    marks += a == highlightOf(normal) ? '^' : a == normal ? ' ' : '?';
  }
  const auto [row, column] = p.cursor();
  return "row 2 from column 8: [" + p.text(kRow, 8, 23) + "]\n" +
         "highlighted (^):     [" + marks + "]\n" + "cursor at " + std::to_string(row) + "," +
         std::to_string(column) + (p.cursorVisible() ? " visible" : " hidden") + "\n";
}

std::string wanted(std::string_view name, Mark mark) {
  return "wanted [" + std::string(name) + "] " +
         (mark == Mark::Announced ? "announced" : "quiet") + "\n";
}

}  // namespace

bool showsEntry(const Picture& p, std::string_view name, Mark mark, WORD normal) {
  const int length = cellsOf(name);
  // For "bell" this compares 2 + 4 + 7 = 13 cells, columns 8 to 20.
  if (p.text(kRow, kNameColumn - 2, length + 2 + kBlanksAfterName) !=
      "  " + std::string(name) + std::string(kBlanksAfterName, ' '))
    return false;
  if (p.cursor() != std::make_pair(kRow, kNameColumn) || !p.cursorVisible()) return false;
  for (int c = kNameColumn - 2; c < kNameColumn + length + kBlanksAfterName; ++c) {
    // Blanks that belong to the name count as name: kExit is eight cells long, so columns 10 to 17
    // must be highlighted.
    const bool inName = c >= kNameColumn && c < kNameColumn + length;
    const WORD expected = inName && mark == Mark::Announced ? highlightOf(normal) : normal;
    if (p.attribute(kRow, c) != expected) return false;
  }
  return true;
}

bool showsHeader(const Picture& p, WORD normal) {
  if (p.text(1, 10, 9) != "File List") return false;
  for (int c = 10; c < 19; ++c)
    if (p.attribute(1, c) != highlightOf(normal)) return false;
  return true;
}

std::string fullRow(std::string_view text) {
  std::string row(text);
  // Counts bytes, so the row has 80 columns only for ASCII text; longer text is cut.
  row.resize(80, ' ');
  return row;
}

::testing::AssertionResult settlesOn(ConsoleProgram& p, std::string_view name, Mark mark,
                                     WORD normal) {
  const auto shown = [&](const Picture& s) { return showsEntry(s, name, mark, normal); };
  if (!p.waitFor(shown))
    return ::testing::AssertionFailure()
           << wanted(name, mark) << describeEntry(p.picture(), normal) << p.picture().dump();
  // The entry can show while the rest of the frame is still on its way, so it is checked again
  // once settled.
  if (p.waitUntilSettled() && shown(p.picture())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wanted(name, mark) << "it did not stay\n"
                                       << describeEntry(p.picture(), normal)
                                       << p.picture().dump();
}

::testing::AssertionResult waitsWith(ConsoleProgram& p, const ConsoleProgram::Predicate& what) {
  // The picture from before the last key may hold already: only a settled
  // one counts.
  if (!p.waitUntilSettled())
    return ::testing::AssertionFailure() << "it does not settle\n" << p.picture().dump();
  // If the settled picture does not hold yet, wait for one that does, then settle and check again,
  // as it may have changed meanwhile.
  if (!what(p.picture()) && !(p.waitFor(what) && p.waitUntilSettled() && what(p.picture())))
    return ::testing::AssertionFailure() << "not shown\n" << p.picture().dump();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult givesThePromptBack(ConsoleProgram& p) {
  const Picture after = p.picture();
  if (after.contains("File List") || !after.cursorVisible())
    return ::testing::AssertionFailure() << "the program's screen stays\n" << after.dump();
  constexpr DWORD kPromptModes = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
  // All three bits must be set and others are ignored: 0x1f7 passes, 0x1f0 fails.
  if (const DWORD mode = p.inputMode(); (mode & kPromptModes) != kPromptModes)
    return ::testing::AssertionFailure() << "the input mode stays " << std::hex << mode;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult exitsFromTheTop(ConsoleProgram& p, WORD normal) {
  p.press(keys::kHome);
  // Enter acts on the current entry, so it must wait until Exit is that entry.
  if (::testing::AssertionResult top = settlesOn(p, kExit, Mark::Announced, normal); !top)
    return top;
  p.press(keys::kEnter);
  if (!p.waitForExit()) return ::testing::AssertionFailure() << "did not end\n" << p.picture().dump();
  // A missing exit code also differs from 0 and fails here, printed as ~0u.
  if (p.exitCode() != 0u)
    return ::testing::AssertionFailure() << "exit code " << p.exitCode().value_or(~0u);
  return ::testing::AssertionSuccess();
}

}  // namespace soundmenu::e2e_windows
