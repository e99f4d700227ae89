// What the tests of the real binary under faults add to the end-to-end
// sandbox (tests/e2e/sandbox.h): a player that records every argument it
// gets byte for byte, the program's process id, snapshots of the sound
// directory, and whether a process is gone.
//
// The recording player appends, for each run, its argument count and then
// each argument, every one of them ended by a NUL byte, to
// <root>/arguments.log beside the sound directory. No file name holds a
// NUL, so the log tells every argument exactly.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"

namespace soundmenu::reliability {

using harness::PtyOptions;
using harness::PtyTerminal;
using e2e::Sandbox;

// Seeded bytes of every value; with `noCtrlZ` a Ctrl-Z (which ends a text
// file's data) is written as Esc instead.
std::string garbage(std::size_t size, std::uint32_t seed, bool noCtrlZ = false);

// The directory that holds the sound directory and the stand-ins' logs.
std::filesystem::path rootOf(const Sandbox& box);

// A player `name` on PATH that records its arguments, then runs `then`.
void addRecordingPlayer(const Sandbox& box, const std::string& name = "play",
                        const std::string& then = "");
// The arguments of every recorded run, in the order of the runs.
std::vector<std::vector<std::string>> recordedRuns(const Sandbox& box);

// `options` changed so that the program starts through /bin/sh, which
// writes its process id (the program's, after exec) to <root>/program.pid.
PtyOptions withPidFile(const Sandbox& box, PtyOptions options);
// The id written by withPidFile; -1 when there is none yet.
pid_t programPid(const Sandbox& box);

// Every entry of `directory` (names as bytes) with its content; a
// directory shows as "<directory>".
using DirectorySnapshot = std::map<std::string, std::string>;
DirectorySnapshot snapshot(const std::filesystem::path& directory);

// Gives this process mounts of its own, so that what a test mounts is seen
// by it and its children only and goes with them; empty when done, else
// why it cannot be.
std::string ownMountNamespace();

// Types `keys` (one byte each) ahead as a user can: no more at once than
// the keyboard buffer holds (harness::kKeysAhead; more are dropped with the bell), the
// next group once the program has worked off the last and waits for input
// again. Stops early when the program ends. For keys that start a program
// only in their last group: while a program runs the menu looks idle too.
void typeAhead(PtyTerminal& t, std::string_view keys);

// No process has this id any more, or only its exit status is left.
bool processGone(pid_t pid);

// Waits for the menu to come back after a run of the play list: the header
// and the cursor on Exit, announced.
::testing::AssertionResult menuIsBack(PtyTerminal& t);

// The picture holds `text` somewhere.
bool shows(const PtyTerminal& t, std::string_view text);

// At the player set-up: 1 once the choice waits for it, then y once the
// question does, so that "play" is chosen and tried on the test sounds.
::testing::AssertionResult chooseThePlayerPlay(PtyTerminal& t);

// From the menu: `letter` to the file `entry`, Enter to choose it, Enter on
// Play to start the play list.
::testing::AssertionResult startPlaying(PtyTerminal& t, std::string_view letter,
                                        std::string_view entry);

// A first run through: the set-up chooses "play", gong is played, and the
// program ends from the menu with status 0.
::testing::AssertionResult firstRunPlaysGong(PtyTerminal& t);

}  // namespace soundmenu::reliability
