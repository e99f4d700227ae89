// Whole-process figures of the real binary in an 80x25 pseudo-terminal
// (TERM=xterm-256color), in a directory of a full menu's worth of 8.3 names
// and, for the key costs, in one of names like a grown collection's:
//  - time from exec to the first complete menu frame (cursor shown on row 2
//    column 10, row 24 showing its entry), rebuilding "all.fls" and with it
//    already there;
//  - peak resident memory after that frame;
//  - processor time and wake-ups per second while the menu idles;
//  - bytes sent and time to the frame's last byte for Down, Up, Space,
//    PgDn, End, Home and a letter, in this order, each after the pacing
//    pause of the one before is over, and the wake-ups each key costs up
//    to then (voluntary context switches, the pacing pause among them);
//  - with speech on, the first frame again, the time from Space to the
//    announced entry's utterance reaching a real speech-dispatcher (through
//    a relay that notes when it comes; see process_speech.h), which is what
//    a user waits for, and how far the utterance is ahead of the entry's
//    own console write, which the frame's pacing holds back;
//  - the rebuild's two command lines through the real interpreter host;
//  - beside it, where nnn (a small terminal file manager) is installed, the
//    same first frame, peak memory and key bytes of nnn started in the
//    directory of collection names right after each of our starts there,
//    so that both are measured in one interleaved run on the same machine.
// Each figure is taken over several starts; the report gives minimum,
// median and maximum, and the target the median must stay under.
//
//   soundmenu_process_bench [--runs N] [--idle SECONDS] [path/to/soundmenu]
//   soundmenu_process_bench --dump [path/to/soundmenu]
//
// Without a path it runs the soundmenu built next to it (../app/soundmenu).
// --dump measures nothing: it prints every byte of each key's frame, in the
// parts that left apart, in both directories.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/process_dump.h"
#include "bench/process_fixture.h"
#include "bench/process_proc.h"
#include "bench/process_sort.h"
#include "bench/process_speech.h"
#include "bench/process_stats.h"
#include "tests/harness/pty_terminal.h"
#include "tests/harness/speech_service.h"

namespace soundmenu::bench {

namespace {

using namespace std::chrono_literals;
using harness::Clock;
using harness::PtyOptions;
using harness::PtyTerminal;
using harness::SpeechService;

constexpr auto kStartDeadline = 10s;
// A key's frame and its pacing pause, with room for a busy machine: the
// tests' own wait for a key acted on.
constexpr auto kAfterKey = harness::kKeyActedOn;
constexpr int kMenuRows = 23;
constexpr int kPageLines = 22;
// As many as a full menu holds, like a grown collection.
constexpr int kCollectionNames = kFullMenuNames;
// nnn draws a key's picture at once, with no pause: the room a busy
// machine needs is all it gets.
constexpr auto kReferenceAfterKey = harness::kBusyMargin;

struct Options {
  std::string binary;
  std::string reference;  // nnn's path; empty when it is not installed
  int runs = 10;
  double idleSeconds = 10;
  bool dump = false;
};

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The path of `name` on PATH, or "" when it is not there.
std::string onPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t end = std::min(dirs.find(':'), dirs.size());
    const std::string candidate = std::string(dirs.substr(0, end)) + "/" + name;
    if (end > 0 && access(candidate.c_str(), X_OK) == 0) return candidate;
    dirs.remove_prefix(std::min(end + 1, dirs.size()));
  }
  return "";
}

std::string binaryNextToUs() {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "app" / "soundmenu").string();
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      o.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--idle" && i + 1 < argc) {
      o.idleSeconds = std::atof(argv[++i]);
    } else if (arg == "--dump") {
      o.dump = true;
    } else if (!arg.empty() && arg[0] != '-') {
      o.binary = arg;
    } else {
      throw std::invalid_argument("usage: soundmenu_process_bench [--runs N] [--idle SECONDS] [--dump] [soundmenu]");
    }
  }
  if (o.binary.empty()) o.binary = binaryNextToUs();
  // The program is started in another directory.
  o.binary = std::filesystem::absolute(o.binary).string();
  o.reference = onPath("nnn");
  return o;
}

// Row `row` shows `name` from column 10 (blanks for a blank entry).
bool showsEntry(const PtyTerminal& t, int row, const std::string& name) {
  const std::string text = t.textAt(row, 10, t.columns() - 9);
  if (name.empty()) return text.starts_with("        ");
  return text.starts_with(name) && text[name.size()] == ' ';
}

// The menu with entry `cursor` on top, every row drawn, the cursor shown
// where a screen reader expects it.
PtyTerminal::Predicate menuAt(const SoundDirectory& dir, int cursor) {
  return [&dir, cursor](const PtyTerminal& t) {
    return t.cursorVisible() && t.cursor() == std::make_pair(2, 10) &&
           showsEntry(t, 2, dir.shownEntry(cursor)) &&
           showsEntry(t, 24, dir.shownEntry(cursor + kMenuRows - 1));
  };
}

// What the terminal shows, for a report of a picture that did not come.
std::string describe(const PtyTerminal& t) {
  const auto [row, column] = t.cursor();
  std::string text = "cursor at " + std::to_string(row) + "," + std::to_string(column) +
                     (t.cursorVisible() ? ", shown" : ", hidden") + "; the screen:\n";
  for (int r = 1; r <= 25; ++r) text += t.rowText(r) + "\n";
  return text;
}


// The program started in the sound directory, without a joystick whatever
// the machine has.
PtyOptions programIn(const Options& o, const SoundDirectory& dir) {
  PtyOptions options;
  options.argv = {o.binary};
  options.workingDirectory = dir.path();
  options.environment = {{"SOUNDMENU_JOYSTICK", (dir.path() / "no-joystick").string()}};
  return options;
}

class Session {
 public:
  Session(const Options& o, const SoundDirectory& dir)
      : dir_(dir),
        pty_(programIn(o, dir)) {}

  PtyTerminal& pty() { return pty_; }

  // Milliseconds from the fork to the chunk that completed the first frame.
  double waitForFirstFrame() {
    if (!pty_.waitFor(menuAt(dir_, 1), kStartDeadline))
      throw std::runtime_error("no menu frame within the deadline: " + describe(pty_));
    return msBetween(pty_.started(), pty_.lastReceived());
  }

  // Home, then Enter on Exit; the program must end with status 0.
  void exitFromMenu(bool onExitAlready) {
    if (!onExitAlready) {
      pty_.pressKey(VTERM_KEY_HOME);
      pty_.pumpFor(pty_.lastSent() + kAfterKey - Clock::now());
    }
    pty_.pressKey(VTERM_KEY_ENTER);
    if (!pty_.waitForExit(kStartDeadline)) throw std::runtime_error("the program did not end");
    if (pty_.exitStatus() != 0)
      throw std::runtime_error("exit status " + std::to_string(*pty_.exitStatus()));
  }

 private:
  const SoundDirectory& dir_;
  PtyTerminal pty_;
};

// One key of the measured sequence and the cursor it leads to.
struct KeyMove {
  const char* label;
  VTermKey key;    // VTERM_KEY_NONE: type `typed` instead
  char32_t typed;
  int (*cursorAfter)(const SoundDirectory& dir);
};

constexpr char kTypedLetter = 'm';

const KeyMove kMoves[] = {
    {"Down", VTERM_KEY_DOWN, 0, [](const SoundDirectory&) { return 2; }},
    {"Up", VTERM_KEY_UP, 0, [](const SoundDirectory&) { return 1; }},
    {"Space", VTERM_KEY_NONE, U' ', [](const SoundDirectory&) { return 2; }},
    {"PgDn", VTERM_KEY_PAGEDOWN, 0,
     [](const SoundDirectory& d) { return std::min(2 + kPageLines, d.entryCount()); }},
    {"End", VTERM_KEY_END, 0, [](const SoundDirectory& d) { return d.entryCount(); }},
    {"Home", VTERM_KEY_HOME, 0, [](const SoundDirectory&) { return 1; }},
    {"a letter (m)", VTERM_KEY_NONE, static_cast<char32_t>(kTypedLetter),
     [](const SoundDirectory& d) { return d.firstEntryBeginningWith(kTypedLetter); }},
    {"PgUp", VTERM_KEY_PAGEUP, 0,
     [](const SoundDirectory& d) {
       return std::max(1, d.firstEntryBeginningWith(kTypedLetter) - kPageLines);
     }},
};
constexpr int kMoveCount = static_cast<int>(std::size(kMoves));

// The text of the rows a move brings in: the shown names of the entries on
// rows 2 to 24 after it that were not on them before, in bytes.
double textBroughtIn(const SoundDirectory& dir, int before, int after) {
  std::size_t bytes = 0;
  for (int n = after; n < after + kMenuRows; ++n)
    if (n < before || n >= before + kMenuRows) bytes += dir.shownEntry(n).size();
  return static_cast<double>(bytes);
}

// Bytes and time to the last byte for every key of the sequence.
struct KeyFigures {
  KeyFigures(const char* names, const std::optional<double> (&targets)[kMoveCount],
             const std::optional<double> (&textTargets)[kMoveCount] = {})
      : wakeups{std::string("wake-ups per key, ") + names, "count", 5, {}} {
    for (int k = 0; k < kMoveCount; ++k) {
      bytes.push_back({std::string("bytes for ") + kMoves[k].label + ", " + names, "bytes",
                       targets[k], {}});
      perText.push_back({std::string("bytes per byte of text brought in, ") + kMoves[k].label +
                             ", " + names,
                         "ratio", textTargets[k], {}});
      ms.push_back({std::string("key to last byte of frame, ") + kMoves[k].label + ", " + names,
                    "ms", {}, {}});
    }
  }
  std::vector<Series> bytes, ms;
  // Where the key brings in rows of names: its bytes over their text.
  std::vector<Series> perText;
  Series wakeups;
};

// nnn takes a letter as a command: its figures leave that key out.
bool nnnHas(const KeyMove& move) { return move.typed != static_cast<char32_t>(kTypedLetter); }

std::vector<Series> referenceKeySeries() {
  std::vector<Series> series;
  for (const KeyMove& move : kMoves)
    series.push_back({std::string("nnn: bytes for ") + move.label + ", collection names",
                      "bytes", {}, {}});
  return series;
}

struct Figures {
  Series rebuildFrame{"first frame, rebuilding all.fls", "ms", 40, {}};
  Series existingFrame{"first frame, all.fls there", "ms", 20, {}};
  Series rebuildPeak{"peak resident after frame, rebuilding", "MB", 4, {}};
  Series existingPeak{"peak resident after frame, all.fls there", "MB", 2.9, {}};
  Series existingAnon{"  of it anonymous (RssAnon)", "MB", {}, {}};
  Series existingFile{"  of it mapped files (RssFile)", "MB", {}, {}};
  Series idleProcessor{"processor time idling (utime+stime)", "s", 0.1, {}};
  Series idleRun{"time on a processor idling (schedstat)", "s", 0.1, {}};
  Series idleWakeups{"wake-ups per second idling", "count", 1, {}};
  Series idleBytes{"bytes sent idling", "bytes", {}, {}};
  KeyFigures shortKeys{"8.3 names", {40, {}, {}, {}, {}, {}, {}, {}}};
  Series collectionFrame{"first frame, all.fls there, collection names", "ms", 20, {}};
  Series collectionPeak{"peak resident after frame, collection names", "MB", 2.9, {}};
  KeyFigures collectionKeys{"collection names",
                            {70, 70, 100, {}, 80, {}, {}, {}},
                            {{}, {}, {}, 1.15, {}, 1.15, 1.15, 1.15}};
  // nnn in the directory of collection names, right after each of ours.
  Series referenceFrame{"nnn: first frame, collection names", "ms", {}, {}};
  Series referencePeak{"nnn: peak resident after frame, collection names", "MB", {}, {}};
  std::vector<Series> referenceBytes = referenceKeySeries();
  Series speechFrame{"first frame, all.fls there, speech on", "ms", 20, {}};
  // The key's way through the menu and the speech path's own hop: no pause
  // or gap of the frame is in it.
  Series keySpeechMs{"key to its utterance at the speech service (Space)", "ms", 2, {}};
  // Speech never waits for the paced console write: it is never behind what
  // a screen reader gets from the terminal.
  Series speechLeadMs{"utterance ahead of the entry's console write (Space)", "ms",
                      0, {}, Series::Bound::AtLeast};
  Series dirMs{"interpreter: dir /b > a.fls", "ms", {}, {}};
  Series sortMs{"interpreter: sort <a.fls>all.fls", "ms", {}, {}};
};

double mb(long kb) { return static_cast<double>(kb) / 1024.0; }
double peakMb(pid_t pid) { return mb(readProcess(pid).peakResidentKb); }

void runRebuildStart(const Options& o, const SoundDirectory& dir, Figures& f) {
  dir.removeFileList();
  Session s(o, dir);
  f.rebuildFrame.values.push_back(s.waitForFirstFrame());
  f.rebuildPeak.values.push_back(peakMb(s.pty().pid()));
  s.exitFromMenu(true);
  if (!dir.hasFileList()) throw std::runtime_error("the rebuild left no all.fls");
}

void measureIdle(PtyTerminal& t, double seconds, Figures& f) {
  t.pumpFor(kAfterKey);  // the first frame's pause is over
  const std::size_t first = t.output().size();
  const ProcessReading before = readProcess(t.pid());
  t.pumpFor(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  const ProcessReading after = readProcess(t.pid());
  f.idleProcessor.values.push_back(after.processorSeconds - before.processorSeconds);
  f.idleRun.values.push_back(after.runSeconds - before.runSeconds);
  f.idleWakeups.values.push_back(static_cast<double>(after.wakeups - before.wakeups) / seconds);
  f.idleBytes.values.push_back(static_cast<double>(t.output().size() - first));
}

// Sends one key and reads until its pause is surely over; the frame is
// everything that came meanwhile, since nothing is sent during the pause.
void measureKey(PtyTerminal& t, const KeyMove& move, const PtyTerminal::Predicate& shown,
                Series& bytes, Series& ms, Series& wakeups, Series& perText, double text) {
  const std::size_t first = t.output().size();
  const long wakeupsBefore = readProcess(t.pid()).wakeups;
  if (move.key == VTERM_KEY_NONE)
    t.typeCharacter(move.typed);
  else
    t.pressKey(move.key);
  const Clock::time_point sent = t.lastSent();
  t.pumpFor(sent + kAfterKey - Clock::now());
  if (t.output().size() == first || !shown(t))
    throw std::runtime_error(std::string("the key ") + move.label +
                             " did not give the expected menu: " + describe(t));
  bytes.values.push_back(static_cast<double>(t.output().size() - first));
  if (text > 0) perText.values.push_back(bytes.values.back() / text);
  ms.values.push_back(msBetween(sent, t.lastReceived()));
  wakeups.values.push_back(static_cast<double>(readProcess(t.pid()).wakeups - wakeupsBefore));
}

void measureKeys(PtyTerminal& t, const SoundDirectory& dir, KeyFigures& f) {
  int cursor = 1;
  for (int k = 0; k < kMoveCount; ++k) {
    const int after = kMoves[k].cursorAfter(dir);
    measureKey(t, kMoves[k], menuAt(dir, after), f.bytes[k], f.ms[k], f.wakeups, f.perText[k],
               textBroughtIn(dir, cursor, after));
    cursor = after;
  }
}

// Every byte of each key's frame in `dir`, as its parts left.
void dumpKeys(const Options& o, const SoundDirectory& dir, const char* names) {
  Session s(o, dir);
  PtyTerminal& t = s.pty();
  s.waitForFirstFrame();
  t.pumpFor(kAfterKey);
  int cursor = 1;
  for (const KeyMove& move : kMoves) {
    const int after = move.cursorAfter(dir);
    const std::size_t first = t.output().size();
    if (move.key == VTERM_KEY_NONE)
      t.typeCharacter(move.typed);
    else
      t.pressKey(move.key);
    const Clock::time_point sent = t.lastSent();
    const std::vector<Arrival> arrivals = pumpNotingArrivals(t, sent + kAfterKey);
    if (!menuAt(dir, after)(t))
      throw std::runtime_error(std::string("the key ") + move.label +
                               " did not give the expected menu: " + describe(t));
    printFrame(std::string(move.label) + ", " + names + " (text brought in: " +
                   std::to_string(static_cast<int>(textBroughtIn(dir, cursor, after))) + " B)",
               t.output(), first, sent, arrivals);
    cursor = after;
  }
  s.exitFromMenu(false);
}

void runExistingStart(const Options& o, const SoundDirectory& dir, Figures& f) {
  Session s(o, dir);
  PtyTerminal& t = s.pty();
  f.existingFrame.values.push_back(s.waitForFirstFrame());
  const ProcessReading afterFrame = readProcess(t.pid());
  f.existingPeak.values.push_back(mb(afterFrame.peakResidentKb));
  f.existingAnon.values.push_back(mb(afterFrame.anonymousKb));
  f.existingFile.values.push_back(mb(afterFrame.fileKb));
  measureIdle(t, o.idleSeconds, f);
  measureKeys(t, dir, f.shortKeys);
  s.exitFromMenu(false);
}

void runCollectionKeys(const Options& o, const SoundDirectory& dir, Figures& f) {
  Session s(o, dir);
  PtyTerminal& t = s.pty();
  f.collectionFrame.values.push_back(s.waitForFirstFrame());
  f.collectionPeak.values.push_back(peakMb(t.pid()));
  t.pumpFor(kAfterKey);  // the first frame's pause is over
  measureKeys(t, dir, f.collectionKeys);
  s.exitFromMenu(false);
}

// A home of nnn's own, so that no settings of the user's change what it
// draws; removed with what nnn puts there.
class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "soundmenu-procbench-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::create_directory(path_ / ".config");
  }
  ~ScratchHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// nnn's first frame is complete when its status line counts the entries
// ("1/4443 ...") on the bottom row.
bool referenceListed(const PtyTerminal& t) {
  return t.rowText(25).starts_with("1/") && !t.rowText(3).starts_with("   ");
}

// nnn in the same directory: its first frame, its peak memory after it and
// the bytes of the same keys; then q ends it.
void runReference(const Options& o, const SoundDirectory& dir, const ScratchHome& home,
                  Figures& f) {
  PtyOptions options;
  options.argv = {o.reference};
  options.workingDirectory = dir.path();
  // nnn starts in $PWD, not in the directory it was started in.
  options.environment = {{"PWD", dir.path().string()},
                         {"HOME", home.path().string()},
                         {"XDG_CONFIG_HOME", (home.path() / ".config").string()}};
  PtyTerminal t(options);
  if (!t.waitFor(referenceListed, kStartDeadline))
    throw std::runtime_error("no nnn listing within the deadline: " + describe(t));
  f.referenceFrame.values.push_back(msBetween(t.started(), t.lastReceived()));
  f.referencePeak.values.push_back(peakMb(t.pid()));
  t.pumpFor(kReferenceAfterKey);
  for (int k = 0; k < kMoveCount; ++k) {
    if (!nnnHas(kMoves[k])) continue;
    const std::size_t first = t.output().size();
    if (kMoves[k].key == VTERM_KEY_NONE)
      t.typeCharacter(kMoves[k].typed);
    else
      t.pressKey(kMoves[k].key);
    t.pumpFor(t.lastSent() + kReferenceAfterKey - Clock::now());
    f.referenceBytes[static_cast<std::size_t>(k)].values.push_back(
        static_cast<double>(t.output().size() - first));
  }
  t.send("q");
  t.waitForExit(kStartDeadline);  // one that does not end is killed with its terminal
}

constexpr int kSpokenMoves = 5;

// With speech on: the first frame (the connection is made beside it), then
// Space again and again, each console write timed to its text reaching the
// service through the relay.
void runSpeech(const Options& o, const SoundDirectory& dir, const SpeechRelay& relay,
               Figures& f) {
  PtyOptions options = programIn(o, dir);
  options.environment.push_back({"SOUNDMENU_SPEECH", "1"});
  options.environment.push_back({"SPEECHD_ADDRESS", relay.address()});
  PtyTerminal t(options);
  if (!t.waitFor(menuAt(dir, 1), kStartDeadline))
    throw std::runtime_error("no menu frame within the deadline: " + describe(t));
  f.speechFrame.values.push_back(msBetween(t.started(), t.lastReceived()));
  // Connected and the start-up's utterances sent.
  if (!relay.waitFor("Exit\r\n.", 0, kStartDeadline))
    throw std::runtime_error("nothing reached the speech service");
  t.pumpFor(kAfterKey);
  for (int cursor = 2; cursor < 2 + kSpokenMoves; ++cursor) {
    const std::size_t fromOutput = t.output().size();
    const std::size_t fromRelay = relay.received();
    t.send(" ");
    const std::string name = dir.shownEntry(cursor);
    // The announced name goes out once, already in the highlight.
    if (!t.waitForOutput(name, fromOutput, kStartDeadline))
      throw std::runtime_error("no announcement of " + name);
    const Clock::time_point written = t.lastReceived();
    const auto spoken = relay.waitFor(name + "\r\n.", fromRelay, kStartDeadline);
    if (!spoken) throw std::runtime_error("no utterance of " + name);
    // The speech path takes the entry as the menu writes it; the terminal
    // gets it a gap later, after its field was emptied.
    f.keySpeechMs.values.push_back(msBetween(t.lastSent(), *spoken));
    f.speechLeadMs.values.push_back(msBetween(*spoken, written));
    t.pumpFor(kAfterKey);
  }
  t.pressKey(VTERM_KEY_HOME);
  t.pumpFor(kAfterKey);
  t.pressKey(VTERM_KEY_ENTER);
  if (!t.waitForExit(kStartDeadline) || t.exitStatus() != 0)
    throw std::runtime_error("the program with speech did not end with status 0");
}

void runInterpreter(const SoundDirectory& dir, Figures& f) {
  const RebuildCommandTimes times = timeRebuildCommands(dir.path());
  f.dirMs.values.push_back(times.dirMs);
  f.sortMs.values.push_back(times.sortMs);
}

// Our figures in the directory of collection names beside nnn's, and the
// ratio of the medians with the target it must stay under.
void printReference(const Figures& f) {
  printSeries(f.collectionFrame);
  printSeries(f.collectionPeak);
  if (f.referenceFrame.values.empty()) {
    std::printf("nnn is not installed: no figures beside ours\n");
    return;
  }
  printSeries(f.referenceFrame);
  printSeries(f.referencePeak);
  for (const Series& s : f.referenceBytes)
    if (!s.values.empty()) printSeries(s);
  printRatio("first frame, soundmenu / nnn", f.collectionFrame, f.referenceFrame, 0.3);
  printRatio("peak resident, soundmenu / nnn", f.collectionPeak, f.referencePeak, 0.85);
}

void report(const Options& o, const Figures& f) {
  std::printf("soundmenu whole-process figures: %d runs, %d 8.3 names, %d collection names, "
              "80x25 xterm-256color, %.0f s idle, %ld processors\n  %s\n\n",
              o.runs, kFullMenuNames, kCollectionNames, o.idleSeconds, sysconf(_SC_NPROCESSORS_ONLN),
              o.binary.c_str());
  printHeading();
  for (const Series* s : {&f.rebuildFrame, &f.existingFrame, &f.speechFrame, &f.rebuildPeak, &f.existingPeak,
                          &f.existingAnon, &f.existingFile, &f.idleProcessor, &f.idleRun, &f.idleWakeups, &f.idleBytes})
    printSeries(*s);
  for (const KeyFigures* keys : {&f.shortKeys, &f.collectionKeys})
    for (const Series& s : keys->bytes) printSeries(s);
  for (const Series& s : f.collectionKeys.perText)
    if (!s.values.empty()) printSeries(s);
  printReference(f);
  for (const KeyFigures* keys : {&f.shortKeys, &f.collectionKeys})
    for (const Series& s : keys->ms) printSeries(s);
  printSeries(f.keySpeechMs);
  printSeries(f.speechLeadMs);
  for (const KeyFigures* keys : {&f.shortKeys, &f.collectionKeys}) printSeries(keys->wakeups);
  printSeries(f.dirMs);
  printSeries(f.sortMs);
}

}  // namespace

int run(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  if (access(o.binary.c_str(), X_OK) != 0)
    throw std::runtime_error("cannot run " + o.binary + " (give its path)");
  const SoundDirectory dir;
  const SoundDirectory collection(NameStyle::Collection, kCollectionNames);
  if (o.dump) {
    dumpKeys(o, collection, "collection names");
    dumpKeys(o, dir, "8.3 names");
    return 0;
  }
  Figures f;
  for (int i = 0; i < o.runs; ++i) runRebuildStart(o, dir, f);
  for (int i = 0; i < o.runs; ++i) runExistingStart(o, dir, f);
  {
    const ScratchHome home;
    for (int i = 0; i < o.runs; ++i) {
      runCollectionKeys(o, collection, f);
      if (!o.reference.empty()) runReference(o, collection, home, f);
    }
  }
  {
    const SpeechService service;
    const SpeechRelay relay(service.socketPath());
    for (int i = 0; i < o.runs; ++i) runSpeech(o, dir, relay, f);
  }
  for (int i = 0; i < o.runs; ++i) runInterpreter(dir, f);
  report(o, f);
  return 0;
}

}  // namespace soundmenu::bench

int main(int argc, char** argv) {
  try {
    return soundmenu::bench::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundmenu_process_bench: %s\n", e.what());
    return 1;
  }
}
