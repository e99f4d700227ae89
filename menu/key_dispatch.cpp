// The dispatch table: the first rows read the key code (the last character,
// the scan code of an extended key), the last five the first character,
// which is NUL for every extended key. The first row that matches decides;
// a character whose code equals a scan code (H for Up) acts as that key.
#include "menu/key_dispatch.h"

#include <array>
#include <cassert>

#include "menu/navigation.h"
#include "menu/search.h"
#include "platform/key_codes.h"
#include "text/utf8.h"

namespace soundmenu {

namespace {

constexpr CodeOf kLast = CodeOf::LastCharacter;
constexpr CodeOf kFirst = CodeOf::FirstCharacter;

constexpr std::array<KeyTest, 21> kKeyTests{{
    {code(ScanCode::Up), kLast, false, lineUp},               // "H" too: quiet
    {code(ScanCode::Down), kLast, false, lineDown},           // "P" too: quiet
    {code(ScanCode::Left), kLast, false, groupBack},          // "K" too: quiet
    {code(ScanCode::Right), kLast, false, groupForward},      // "M" too: quiet
    {code(ScanCode::PageUp), kLast, true, pageUp},            // "I" too
    {code(ScanCode::PageDown), kLast, true, pageDown},        // "Q" too
    {kEnterCode, kLast, true, selectCursorEntry},             // Ctrl+M too
    {kEscapeCode, kLast, true, goToTop},                      // Ctrl+[ too
    {code(ScanCode::Home), kLast, true, goToTop},             // "G" too
    {code(ScanCode::End), kLast, true, goToEnd},              // "O" too
    {code(ScanCode::Insert), kLast, true, lineDown},          // "R" too
    {code(ScanCode::Delete), kLast, true, lineUp},            // "S" too
    {code(ScanCode::Centre), kLast, true, redrawAlone},       // "L" too
    {code(ScanCode::F1), kLast, true, helpScreen},            // ";" too
    {code(ScanCode::F2), kLast, true, searchAction},          // "<" too
    {code(ScanCode::F3), kLast, true, repeatSearch},          // "=" too
    {kBackspaceCode, kFirst, true, lineUp},                   // Ctrl+H too
    {kTabCode, kFirst, true, groupForward},                   // Ctrl+I too
    {kSpaceCode, kFirst, true, lineDown},                     // space bar
    {kGraveCode, kFirst, true, groupBack},                    // grave accent
    {kBackSlashCode, kFirst, true, returnToLastSelected},     // back slash
}};

int codeOf(std::string_view key, CodeOf readFrom) {
  return readFrom == kLast ? keyCode(key) : firstCharacterCode(key);
}

}  // namespace

const KeyTest* matchKey(std::string_view key) {
  // Text of more than one character (a paste) is typed as it is, whatever
  // its first and last characters would do alone.
  if (!key.empty() && key.front() != '\0' && characterCount(key) > 1) return nullptr;
  for (const KeyTest& test : kKeyTests)
    if (codeOf(key, test.readFrom) == test.code) return &test;
  return nullptr;
}

Step dispatchKey(Context& ctx, const std::string& key) {
  assert(!key.empty() && "the input loop dispatches only keys it read");
  const KeyTest* test = matchKey(key);
  ctx.state.announce = test != nullptr ? test->announce : true;
  return test != nullptr ? test->action(ctx) : typeAhead(ctx, key);
}

Step selectCursorEntry(Context&) { return Step::Select; }

Step redrawAlone(Context&) { return Step::Redraw; }

}  // namespace soundmenu
