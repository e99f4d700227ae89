// Every time the menu's output is paced by, in one place: the pacing pause
// that follows each redraw, and the gaps between the parts of a frame that
// leave inside it. Tests wait "pause + gaps + margin" from these values.
#pragma once

namespace soundmenu {

/// The pause after every redraw: at most about three actions a second.
inline constexpr int kPacingPauseMs = 300;

/// Between an emptied field and the text written into it: long enough for
/// a reader that compares screens to take each as a change of its own.
inline constexpr int kClearedFieldGapMs = kPacingPauseMs / 6;
/// Between the entry (or a prompt) and the rest of the frame: a reader that
/// speaks what arrives has the entry first, and one that follows the cursor
/// finds it there before the list moves.
inline constexpr int kEntryGapMs = kPacingPauseMs * 4 / 15;

static_assert(kClearedFieldGapMs + kEntryGapMs < kPacingPauseMs,
              "a frame's parts must all leave inside the pacing pause");
static_assert(kClearedFieldGapMs > 0 && kEntryGapMs > 0,
              "each gap must be long enough to be seen");

}  // namespace soundmenu
