// The keys of the tables both backends' tests share, as a terminal sends
// them: bytes, or a key whose bytes the terminal's modes decide (the
// arrows, in the application mode the program sets).
#pragma once

#include <vterm.h>

#include <string>

#include "tests/harness/pty_terminal.h"
#include "tests/support/menu_keys.h"

namespace soundmenu::e2e {

using harness::PtyTerminal;

struct Key {
  std::string bytes;  // none: `key` with `modifiers`
  VTermKey key = VTERM_KEY_NONE;
  VTermModifier modifiers = VTERM_MOD_NONE;
};

Key keyOf(const cases::TypedKey& typed);

void press(PtyTerminal& t, const Key& k);

}  // namespace soundmenu::e2e
