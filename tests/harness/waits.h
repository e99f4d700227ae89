// How long the tests of the real program wait, made from the program's own
// times (platform/times.h): a test waits "pause + margin", not 700 ms, so a
// change of a pause or a gap moves every wait with it. Deadlines (how long
// a test gives the program before it fails) are not of this kind: they
// stay generous, for a busy machine.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/key_buffer.h"
#include "platform/times.h"

namespace soundmenu::harness {

/// What a busy machine may add before the program acts on what it was
/// given: a slow start of a process, a sanitized build, other tests.
inline constexpr std::chrono::milliseconds kBusyMargin{400};

/// One frame: its parts leave, gaps between them, inside its pause.
inline constexpr std::chrono::milliseconds kFrameTime{kPacingPauseMs};

/// Asleep this long without waking, the program waits for input: longer
/// than the pause, which it sleeps through in one go.
inline constexpr std::chrono::milliseconds kIdleQuiet = kFrameTime + kBusyMargin;

/// Output stopped this long, a frame has left whole: longer than the gaps
/// between its parts.
inline constexpr std::chrono::milliseconds kOutputQuiet =
    std::chrono::milliseconds(kClearedFieldGapMs + kEntryGapMs) + kBusyMargin;

/// Long enough for the program to have acted on a key (one frame and its
/// pause) and shown what follows from it.
inline constexpr std::chrono::milliseconds kKeyActedOn = kFrameTime + kBusyMargin;

/// The keys that may be typed ahead at once: what the keyboard buffer holds.
inline constexpr std::size_t kKeysAhead = KeyBuffer::kCapacity;

}  // namespace soundmenu::harness
