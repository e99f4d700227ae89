// Every time the program keeps, in one place, so that each has one value
// and the tests wait by them: the clock's tick, the pacing pause and the
// gaps of a frame (frame_times.h, included here), the keys' time-outs and
// the bell, speech, and the watch over a program while it runs.
#pragma once

#include "platform/frame_times.h"

namespace soundmenu {

// --- the clock ----------------------------------------------------------------
/// The PC's system clock ticks 18.2 times a second; the joystick's button
/// traps sample at every tick, and the virtual clock steps by one.
inline constexpr double kClockTickSeconds = 1.0 / 18.2;

// --- keys -----------------------------------------------------------------------
/// How long a lone Esc (or a cut-off UTF-8 character) waits for the rest.
inline constexpr long kEscapeTimeoutMs = 25;
/// How long a sequence the terminal has begun (Esc with [ or O) waits for
/// its end before what came of it is given up.
inline constexpr long kSequenceTimeoutMs = 500;
/// How long a paste whose end has not come waits for more.
inline constexpr long kPasteTimeoutMs = 1000;
/// A key dropped from the full keyboard buffer rings the bell, at most once
/// in this time however many are dropped.
inline constexpr long kBellIntervalMs = 1000;

static_assert(kEscapeTimeoutMs < kPacingPauseMs,
              "an Esc typed in a pause is taken as a key of its own before the pause ends");

// --- speech ---------------------------------------------------------------------
/// How long the end of the program waits for queued utterances to leave.
inline constexpr long kSpeechDrainMs = 300;
/// The service answers each request at once, whatever it is saying; one
/// that stays silent this long has hung and is given up.
inline constexpr long kSpeechAnswerSeconds = 5;

// --- a program while it runs ----------------------------------------------------
/// How long a program asked to end may take before it is killed.
inline constexpr long kProgramGraceMs = 1000;
/// How often its end is looked for when the kernel gives no descriptor for it.
inline constexpr int kProgramEndCheckMs = 100;
/// How often a running program is looked at for a stop at the terminal.
inline constexpr int kProgramStopCheckMs = 250;
/// How long a program may show nothing new before the user is told how to
/// stop it (PlayingNotice): a player that hangs would otherwise leave the
/// screen blank, or still, and silent.
inline constexpr long kPlayingQuietMs = 5000;

}  // namespace soundmenu
