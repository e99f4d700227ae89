/*
 * Stages fake players and drives the real program through its terminal for the fault tests. Two
 * files beside the sound directory carry data out of the child processes: the player script
 * appends to one and recordedRuns parses it, while the shell from withPidFile writes the other and
 * programPid reads it. The menu helpers send a key only once the picture or an idle program shows
 * that it will be taken. They hand back the first failed assertion, so a longer walk stops where
 * it went wrong.
 */
#include "tests/reliability/pty_world.h"

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/proc_files.h"

namespace soundmenu::reliability {

namespace {

std::string shQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::filesystem::path argumentsLog(const Sandbox& box) { return rootOf(box) / "arguments.log"; }
std::filesystem::path pidFile(const Sandbox& box) { return rootOf(box) / "program.pid"; }

// Reads NUL-ended fields from `bytes` at `at`; false at the end.
bool nextField(const std::string& bytes, std::size_t& at, std::string& field) {
  // A field counts only once its NUL is there; otherwise `at` stays put, so later calls fail too.
  const std::size_t end = bytes.find('\0', at);
  if (end == std::string::npos) return false;
  field = bytes.substr(at, end - at);
  at = end + 1;
  return true;
}

}  // namespace

std::filesystem::path rootOf(const Sandbox& box) { return box.sounds().parent_path(); }

void addRecordingPlayer(const Sandbox& box, const std::string& name, const std::string& then) {
  // The shell's printf reuses its format for each argument, so one run on gong.wav appends "1",
  // NUL, "gong.wav", NUL. `then` comes on the next line, so the run is logged even if `then` kills
  // the shell.
  box.addPlayer(name, "printf '%s\\0' \"$#\" \"$@\" >> " + shQuoted(argumentsLog(box)) + "\n" + then);
}

std::vector<std::vector<std::string>> recordedRuns(const Sandbox& box) {
  const std::string bytes = e2e::readFile(argumentsLog(box));
  std::vector<std::vector<std::string>> runs;
  std::size_t at = 0;
  for (std::string count; nextField(bytes, at, count);) {
    std::vector<std::string>& run = runs.emplace_back();
    // The count separates runs: "2", "a", "b", "0" gives one run of two arguments and one of none.
    for (int i = std::stoi(count); i > 0; --i) {
      std::string argument;
      if (!nextField(bytes, at, argument)) break;
      run.push_back(argument);
    }
  }
  return runs;
}

PtyOptions withPidFile(const Sandbox& box, PtyOptions options) {
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "echo $$ > " + shQuoted(pidFile(box)) + "; exec \"$0\" \"$@\""};
  // After the script, sh takes the first word as $0 and the others as $@, so exec starts the
  // original command under the process id just written.
  argv.insert(argv.end(), options.argv.begin(), options.argv.end());
  options.argv = std::move(argv);
  return options;
}

pid_t programPid(const Sandbox& box) {
  std::istringstream in(e2e::readFile(pidFile(box)));
  // Empty text fails before anything is stored, which leaves the -1.
  pid_t pid = -1;
  in >> pid;
  return pid;
}

DirectorySnapshot snapshot(const std::filesystem::path& directory) {
  DirectorySnapshot entries;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    entries[name] = entry.is_directory() ? "<directory>" : e2e::readFile(entry.path());
  }
  return entries;
}

std::string ownMountNamespace() {
  // A new namespace still shares mount events with the old one until its mounts are made private,
  // so both calls are needed, in this order.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::strerror(errno);
  return "";
}

bool processGone(pid_t pid) {
  // Signal 0 only probes. EPERM means that the process exists, so ESRCH alone counts as gone.
  if (kill(pid, 0) != 0) return errno == ESRCH;
  // A zombie waits only for its parent to collect the status.
  return harness::processState(pid) == 'Z';
}

::testing::AssertionResult menuIsBack(PtyTerminal& t) {
  // The entry shows first, the rest of the frame within the pause.
  if (t.waitFor([](const PtyTerminal& s) {
        return e2e::showsHeader(s) && e2e::showsEntry(s, e2e::kExit, e2e::Mark::Announced);
      }) &&
      t.waitUntilIdle())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the menu did not come back\n"
                                       << e2e::describeEntry(t) << t.dump();
}

bool shows(const PtyTerminal& t, std::string_view text) {
  return t.dump().find(text) != std::string::npos;
}

::testing::AssertionResult chooseThePlayerPlay(PtyTerminal& t) {
  for (const auto& [waitFor, answer] : {std::pair{" 3 = nusound", "1"}, std::pair{" Press y", "y"}}) {
    if (!t.waitFor([waitFor](const PtyTerminal& s) { return shows(s, waitFor); }))
      return ::testing::AssertionFailure() << "no [" << waitFor << "]\n" << t.dump();
    // The set-up discards keys typed before it waits, so seeing the prompt is not enough.
    if (!t.waitUntilAsleep()) return ::testing::AssertionFailure() << "never waits\n" << t.dump();
    t.send(answer);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult startPlaying(PtyTerminal& t, std::string_view letter,
                                        std::string_view entry) {
  t.send(letter);
  if (::testing::AssertionResult on = e2e::settlesOn(t, entry); !on) return on;
  t.send(e2e::keys::kEnter);
  if (::testing::AssertionResult play = e2e::settlesOn(t, e2e::kPlay); !play) return play;
  // Returns without waiting for the player; callers wait for its process or for menuIsBack.
  t.send(e2e::keys::kEnter);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult firstRunPlaysGong(PtyTerminal& t) {
  if (::testing::AssertionResult chosen = chooseThePlayerPlay(t); !chosen) return chosen;
  if (::testing::AssertionResult menu = e2e::settlesOn(t, e2e::kExit); !menu) return menu;
  if (::testing::AssertionResult started = startPlaying(t, "g", "gong"); !started) return started;
  if (::testing::AssertionResult back = menuIsBack(t); !back) return back;
  return e2e::exitsFromTheTop(t);
}

void typeAhead(PtyTerminal& t, std::string_view keys) {
  // Each key is one redraw with its pause: a deadline for a group.
  constexpr auto kPerGroup = std::chrono::seconds(30);
  for (std::size_t at = 0; at < keys.size(); at += harness::kKeysAhead) {
    // The first group goes at once. A timeout also returns here, leaving the remaining keys
    // unsent.
    if (at > 0 && !t.waitUntilIdle(harness::kIdleQuiet, kPerGroup)) return;
    t.send(keys.substr(at, harness::kKeysAhead));
  }
}

std::string garbage(std::size_t size, std::uint32_t seed, bool noCtrlZ) {
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes each time: 11 becomes
    // 3548745448, whose bits 16 to 23 give 133. The low bits of such a generator repeat quickly,
    // hence the shift.
    seed = seed * 1103515245u + 12345u;
    b = static_cast<char>((seed >> 16) & 0xFF);
    if (noCtrlZ && b == 26) b = 27;
  }
  return bytes;
}

}  // namespace soundmenu::reliability
