// The dispatch table: tests 1 to 16 read the key code (the last character,
// the scan code of an extended key), tests 17 to 21 the first character,
// which is NUL for every extended key. The first test that matches decides.
#include "menu/key_dispatch.h"

#include <array>
#include <cassert>

#include "menu/navigation.h"
#include "menu/search.h"
#include "platform/text.h"

namespace soundmenu {

namespace {

constexpr CodeOf kLast = CodeOf::LastCharacter;
constexpr CodeOf kFirst = CodeOf::FirstCharacter;

constexpr std::array<KeyTest, 21> kKeyTests{{
    {72, kLast, 0, lineUp},                 // Up arrow, "H": quiet
    {80, kLast, 0, lineDown},               // Down arrow, "P": quiet
    {75, kLast, 0, groupBack},              // Left arrow, "K": quiet
    {77, kLast, 0, groupForward},           // Right arrow, "M": quiet
    {73, kLast, 1, pageUp},                 // PgUp, "I"
    {81, kLast, 1, pageDown},               // PgDn, "Q"
    {13, kLast, 1, selectCursorEntry},      // Enter, Ctrl+M
    {27, kLast, 1, goToTop},                // Esc, Ctrl+[
    {71, kLast, 1, goToTop},                // Home, "G"
    {79, kLast, 1, goToEnd},                // End, "O"
    {82, kLast, 1, lineDown},               // Ins, "R"
    {83, kLast, 1, lineUp},                 // Del, "S"
    {76, kLast, 1, redrawAlone},            // keypad centre (5), "L"
    {59, kLast, 1, helpScreen},             // F1, ";"
    {60, kLast, 1, searchAction},           // F2, "<"
    {61, kLast, 1, repeatSearch},           // F3, "="
    {8, kFirst, 1, lineUp},                 // Backspace, Ctrl+H
    {9, kFirst, 1, groupForward},           // Tab, Ctrl+I
    {32, kFirst, 1, lineDown},              // space bar
    {96, kFirst, 1, groupBack},             // grave accent
    {92, kFirst, 1, returnToLastSelected},  // back slash
}};

int codeOf(std::string_view key, CodeOf readFrom) {
  return readFrom == kLast ? keyCode(key) : firstCharacterCode(key);
}

}  // namespace

const KeyTest* matchKey(std::string_view key) {
  for (const KeyTest& test : kKeyTests)
    if (codeOf(key, test.readFrom) == test.code) return &test;
  return nullptr;
}

Step dispatchKey(Context& ctx, const std::string& key) {
  assert(!key.empty() && "the input loop dispatches only keys it read");
  const KeyTest* test = matchKey(key);
  ctx.state.announce = test != nullptr ? test->announce : 1;
  return test != nullptr ? test->action(ctx) : typeAhead(ctx, key);
}

Step selectCursorEntry(Context&) { return Step::Select; }

Step redrawAlone(Context&) { return Step::Redraw; }

}  // namespace soundmenu
