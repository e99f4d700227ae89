// The soak's data model: one virtual platform (renewed now and then, so that
// the button holds it keeps do not pile up) and one program state, driven
// step by step from the second start-up stage. Input is made on demand: when
// the program would wait with nothing scripted, the platform asks the input
// maker for more, an action's input when the input loop waits and a key when
// a help, search or message wait does. Beside the program the soak keeps its
// own record of "kelotemp.bat" (the entries on it since it was last opened),
// against which the file and every Play and Replay are checked.
#include "tests/reliability/soak.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/program.h"
#include "core/state.h"
#include "platform/key_buffer.h"
#include "playback/playback.h"
#include "platform/virtual/virtual_platform.h"
#include "playback/play_list.h"
#include "screen/colours.h"
#include "text/width.h"

namespace soundmenu::soak {

namespace {

constexpr int kRestingAxis = 128;
// The keyboard buffer of a PC, which pastes flood.
constexpr std::size_t kKeyboardBuffer = KeyBuffer::kCapacity;
// Actions in a row that no input explains: the keys of a paste the buffer
// kept, and a held button's repeats, stay well below this; a joystick that
// reads as deflected at rest moves the menu for ever.
constexpr int kMostActionsWithoutInput = 40;
constexpr int kFirstFileEntry = 4;
constexpr int kMaxNames = 4438;
constexpr int kShownCells = 71;  // columns 10 to 80
constexpr int kTrailingBlanks = 7;
// Holds kept by one platform before it is renewed.
constexpr int kHoldsPerPlatform = 64;
// Starts shortly before midnight, so that every soak crosses it.
constexpr double kStartTime = 86400.0 - 900.0;

// A small generator of our own, so that a seed gives the same run with
// every standard library.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  double uniform(double low, double high) {
    return low + (high - low) * (next() % 1000000) / 1000000.0;
  }
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::uint32_t state_;
};

std::string key(char c) { return std::string(1, c); }

// Bytes outside printable ASCII as \xNN, for the failure report.
std::string visible(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}
std::string extended(char scan) { return std::string(1, '\0') + scan; }

// Keys with a row of their own in the dispatch table.
const std::array<std::string, 19> kNavigationKeys = {
    extended('H'), extended('P'), extended('K'), extended('M'),  // arrows
    extended('I'), extended('Q'),                                // PgUp, PgDn
    extended('G'), extended('O'),                                // Home, End
    extended('R'), extended('S'),                                // Ins, Del
    extended('L'),                                               // keypad 5
    key('\x1b'), key('\b'), key('\t'), key(' '), key('`'), key('\\'),
    extended('='),                                               // F3
    key('H'),  // a capital that acts as Up
};

const std::string kNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789-_";

// Names sorted as "sort" gives them, with the initials spread out so that
// the group jumps have groups to find; some are long, some share their
// start, some hold what a play list line must quote or UTF-8 letters.
std::vector<std::string> soakNames(int count) {
  Random random(static_cast<std::uint32_t>(count) + 7);
  const std::array<std::string, 11> oddParts = {" ", "&",        "<x>",          "%",
                                                 "^", "|",        "'",            "\xc3\xa9",
                                                 "\u65e5", "e\u0301", "\U0001F3B5"};
  const std::array<std::string, 3> extensions = {".wav", ".mid", ".voc"};
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name(1, kNameCharacters[random.below(30)]);
    const int length = random.below(20) == 0 ? 60 + random.below(30) : random.below(10);
    for (int k = 0; k < length; ++k) {
      if (random.below(25) == 0)
        name += random.pick(oddParts);
      else
        name += kNameCharacters[random.below(static_cast<int>(kNameCharacters.size()))];
    }
    name += "-" + std::to_string(i) + random.pick(extensions);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string fileListFor(const std::vector<std::string>& names) {
  if (names.empty()) return "readme.txt\r\n";  // a line that no test takes
  std::string list;
  for (const std::string& n : names) list += n + "\r\n";
  return list;
}

class SoakPlatform;

// Makes the input that a waiting program asks for.
class InputMaker {
 public:
  InputMaker(std::uint32_t seed, const std::vector<std::string>& names)
      : random_(seed), names_(names) {}

  // Set when the input loop is about to run: its first wait asks for the
  // input of one action; later waits within the action ask for keys.
  bool actionWanted = false;
  int holdsMade = 0;
  std::string lastInput;
  bool fed = false;  // input was made since the last look
  // Where the joystick rests; it may be pulled out while pushed, and come
  // back resting elsewhere.
  int rest[2] = {kRestingAxis, kRestingAxis};
  bool unplugged = false;
  long pastes = 0;
  long unplugs = 0;

  void feed(SoakPlatform& p);

 private:
  void feedAction(SoakPlatform& p);
  void feedKeyInWait(SoakPlatform& p);
  void deflect(SoakPlatform& p);
  int deflectedReading(int axis);
  void hold(SoakPlatform& p);
  void paste(SoakPlatform& p);
  void pullOutOrPlugIn(SoakPlatform& p);
  std::string typeAheadKey();
  void push(SoakPlatform& p, std::string k);

  Random random_;
  const std::vector<std::string>& names_;
};

class SoakPlatform : public VirtualPlatform {
 public:
  explicit SoakPlatform(InputMaker& inputs) : inputs_(inputs) {}

  void waitForInput() override {
    try {
      VirtualPlatform::waitForInput();
    } catch (const ScriptEnded&) {
      inputs_.feed(*this);
    }
  }

 private:
  InputMaker& inputs_;
};

void InputMaker::feed(SoakPlatform& p) {
  fed = true;
  if (actionWanted) {
    actionWanted = false;
    feedAction(p);
  } else {
    feedKeyInWait(p);
  }
}

void InputMaker::push(SoakPlatform& p, std::string k) {
  lastInput = "key " + visible(k);
  p.pushKey(std::move(k));
}

std::string InputMaker::typeAheadKey() {
  if (names_.empty() || random_.below(3) == 0)
    return key(kNameCharacters[random_.below(static_cast<int>(kNameCharacters.size()))]);
  const std::string& name = names_[random_.below(static_cast<int>(names_.size()))];
  return key(name[random_.below(std::min<int>(3, static_cast<int>(name.size())))]);
}

// Beyond the thresholds that a calibration at rest gives.
int InputMaker::deflectedReading(int axis) {
  const int r = rest[axis];
  const int low = static_cast<int>(r - r / 4.0);
  const int high = static_cast<int>(r + r / 4.0);
  if (high < 255 && (low == 0 || random_.below(2) == 0)) return high + 1 + random_.below(255 - high);
  return random_.below(low);
}

void InputMaker::deflect(SoakPlatform& p) {
  const int axis = random_.below(2);
  const int value = deflectedReading(axis);
  lastInput = "axis " + std::to_string(axis) + " at " + std::to_string(value);
  // One reading: the next pass of the input loop takes it, and the joystick
  // is at rest again for the one after.
  p.queueAxisReadings(axis, {value});
}

void InputMaker::hold(SoakPlatform& p) {
  static constexpr std::array<double, 6> kDurations = {0.02, 0.06, 0.2, 0.5, 1.5, 3.0};
  const int button = 1 + random_.below(2);
  const double from = p.now + random_.uniform(0.0, 0.2);
  const double length = random_.pick(kDurations);
  lastInput = "button " + std::to_string(button) + " held " + std::to_string(length) + " s";
  p.holdButton(button, from, from + length);
  ++holdsMade;
}

// Hundreds or thousands of keys at once, as a paste gives them: typed
// characters and blanks, now and then a line end.
void InputMaker::paste(SoakPlatform& p) {
  const int count = static_cast<int>(kKeyboardBuffer) + random_.below(3000);
  for (int i = 0; i < count; ++i) {
    const int roll = random_.below(40);
    p.pushKey(roll == 0 ? key('\r') : roll < 6 ? key(' ') : typeAheadKey());
  }
  lastInput = "a paste of " + std::to_string(count) + " keys";
  ++pastes;
}

// Pulled out while pushed (the device's last reading deflected), or plugged
// in again resting somewhere else.
void InputMaker::pullOutOrPlugIn(SoakPlatform& p) {
  if (!unplugged) {
    const int axis = random_.below(2);
    p.setAxis(axis, deflectedReading(axis));
    p.unplugJoystick();
    lastInput = "joystick pulled out, axis " + std::to_string(axis) + " pushed";
    ++unplugs;
  } else {
    for (int axis = 0; axis < 2; ++axis) {
      rest[axis] = 20 + random_.below(190);
      p.setAxis(axis, rest[axis]);
    }
    p.plugJoystick();
    lastInput = "joystick plugged in at " + std::to_string(rest[0]) + ", " + std::to_string(rest[1]);
  }
  unplugged = !unplugged;
}

void InputMaker::feedAction(SoakPlatform& p) {
  const int roll = random_.below(100);
  if (roll < 35) return push(p, random_.pick(kNavigationKeys));
  if (roll < 50) return push(p, typeAheadKey());
  if (roll < 58) return push(p, key('\r'));
  if (roll < 60) return push(p, extended(';'));  // F1
  if (roll < 63) return push(p, extended('<'));  // F2
  if (roll < 68) return push(p, key(static_cast<char>(1 + random_.below(255))));
  if (roll < 73) return push(p, extended(static_cast<char>(random_.below(256))));
  if (roll < 86) return unplugged ? push(p, typeAheadKey()) : deflect(p);
  if (roll < 88) return paste(p);
  if (roll < 90) {
    pullOutOrPlugIn(p);
    // Nothing for the menu to act on yet: a key follows.
    const std::string what = lastInput;
    push(p, random_.pick(kNavigationKeys));
    lastInput = what + ", then " + lastInput;
    return;
  }
  if (unplugged) return push(p, key('\r'));
  hold(p);
}

void InputMaker::feedKeyInWait(SoakPlatform& p) {
  const int roll = random_.below(100);
  if (roll < 55) return push(p, typeAheadKey());
  if (roll < 80) return push(p, key('\r'));
  if (roll < 85) return push(p, key('\b'));
  if (roll < 90) return push(p, key('\x1b'));
  if (roll < 95) return push(p, extended(static_cast<char>(random_.below(256))));
  if (roll < 97) return paste(p);
  if (unplugged) return push(p, key('\r'));
  hold(p);
}

bool entersInputLoop(Step step) {
  return step == Step::InputLoop || step == Step::InputLoopArming;
}

class Soak {
 public:
  Soak(int nameCount, std::uint32_t seed, const ActionProbe& probe)
      : names_(soakNames(std::clamp(nameCount, 0, kMaxNames))),
        inputs_(seed, names_),
        probe_(probe) {
    fileList_ = fileListFor(names_);
    renewPlatform(true);
  }

  SoakReport run(long actions);

 private:
  // A new run starts with a fresh state and both traps off; otherwise the
  // state and the traps carry over to the new platform.
  void renewPlatform(bool newRun);
  void takeTrapChanges();
  void step();
  Step runRouted(Step s);
  void beforeAction();
  void afterSelect(int cursor, bool batchWasOpen);
  void afterRun(const std::vector<std::string>& expected);
  void afterExit();
  void fail(const std::string& what);

  std::string brokenInvariant() const;
  std::string screenMismatch() const;
  std::string expectedBatchFile() const;

  State& state() { return ctx_->state; }
  const State& state() const { return ctx_->state; }

  std::vector<std::string> names_;
  std::string fileList_;
  InputMaker inputs_;
  const ActionProbe& probe_;
  std::unique_ptr<SoakPlatform> platform_;
  std::unique_ptr<Context> ctx_;
  // Made afresh with each context: what the window drew was drawn on the
  // platform's screen, which goes with it.
  std::unique_ptr<StepLoop> loop_;
  std::array<bool, 2> trapOn_{};
  Step step_ = Step::SecondStage;
  bool drawn_ = false;  // the first redraw has been made
  int actionsWithoutInput_ = 0;
  // The entries written to "kelotemp.bat" since it was last opened; nothing
  // when it has never been written.
  std::optional<std::vector<std::string>> batchEntries_;
  SoakReport report_;
};

void Soak::renewPlatform(bool newRun) {
  if (newRun) trapOn_ = {};
  auto fresh = std::make_unique<SoakPlatform>(inputs_);
  // The joystick is what it was; a fresh start calibrates it afresh.
  fresh->setAxis(0, inputs_.rest[0]);
  fresh->setAxis(1, inputs_.rest[1]);
  if (inputs_.unplugged) fresh->unplugJoystick();
  if (platform_) {
    fresh->files = platform_->files;
    fresh->now = platform_->now;
    report_.droppedKeys += platform_->droppedKeys;
    if (!newRun) {
      fresh->joystickRestsAt(platform_->restReading(0), platform_->restReading(1));
      if (platform_->joystickArrivalPending()) fresh->plugJoystick();
    }
  } else {
    fresh->files["all.fls"] = fileList_;
    fresh->files["tarnevol.cfg"] = "play\r\n";
    fresh->now = kStartTime;
  }
  for (int b = 0; b < 2; ++b)
    if (trapOn_[b]) fresh->setTrap(b + 1, true);
  fresh->trapChanges.clear();
  State carried;
  if (!newRun) {
    carried = std::move(ctx_->state);
  } else {
    carried.playerCommand = "play";
    carried.colours = coloursFromAttribute(7);
  }
  loop_.reset();
  ctx_ = std::make_unique<Context>(Context{*fresh, std::move(carried)});
  loop_ = std::make_unique<StepLoop>(*ctx_);
  platform_ = std::move(fresh);
  inputs_.holdsMade = 0;
}

void Soak::takeTrapChanges() {
  for (const auto& [button, on] : platform_->trapChanges) trapOn_[button - 1] = on;
  platform_->trapChanges.clear();
}

Step Soak::runRouted(Step s) {
  try {
    return loop_->runStep(s);
  } catch (const OperationFailed& failure) {
    fail(std::string("an operation failed: ") + failure.what());
    return routeFailure(*ctx_, failure);
  }
}

void Soak::fail(const std::string& what) {
  if (!report_.failure.empty()) return;
  std::ostringstream text;
  text << "after " << report_.actions << " actions (last input: " << inputs_.lastInput
       << "; cursor " << state().cursor << ", entry count " << state().entryCount
       << "): " << visible(what);
  report_.failure = text.str();
}

// What "kelotemp.bat" must hold by the soak's own record.
std::string Soak::expectedBatchFile() const {
  std::string bytes = "@echo off\r\n";
  for (const std::string& entry : *batchEntries_)
    bytes += playListLine(state().playerCommand, entry) + "\r\n";
  return bytes;
}

// Columns 10 to 80 as the window must begin them: the displayed name cut
// to 71 cells between two characters (a wide one takes two, a mark stays
// with its letter), then up to seven blanks.
std::string expectedRowStart(const std::string& shown) {
  std::string text;
  int cells = 0;
  bool letter = false;
  for (std::size_t i = 0; i < shown.size();) {
    const char32_t ch = decodeUtf8(shown, i);
    const int width = cellWidth(ch);
    if (width == 0 && letter) {
      appendUtf8(text, ch);
      continue;
    }
    if (cells + std::max(width, 1) > kShownCells) break;
    if (width == 0) text += ' ';  // a mark with no letter stands on a blank
    appendUtf8(text, ch);
    cells += std::max(width, 1);
    letter = true;
  }
  return text + std::string(std::min(kTrailingBlanks, kShownCells - cells), ' ');
}

std::string Soak::screenMismatch() const {
  const Screen& screen = platform_->screen();
  for (int row = 2; row <= 24; ++row) {
    const std::string entry(state().entry(state().cursor + row - 2));
    const std::string wanted = expectedRowStart(entry.substr(0, entry.size() - 4));
    std::string shown;
    for (int c = 10; c <= kColumns; ++c) shown += screen.cell(row, c).text();
    if (!shown.starts_with(wanted)) {
      return "row " + std::to_string(row) + " shows \"" + screen.rowText(row) +
             "\" instead of entry " + std::to_string(state().cursor + row - 2) + " \"" +
             entry + "\"";
    }
  }
  return "";
}

std::string Soak::brokenInvariant() const {
  const State& s = state();
  const int names = std::min(static_cast<int>(names_.size()), kMaxNames);
  if (s.entryCount != 3 + names) return "the entry count changed";
  if (s.cursor < 1 || s.cursor > std::max(4, s.entryCount)) return "cursor out of range";
  if (s.typeAheadCount < 0) return "negative type-ahead count";
  if (s.typeAheadCount > 0 && s.typeAheadCount != static_cast<int>(s.typeAhead.size()))
    return "type-ahead count " + std::to_string(s.typeAheadCount) + " but buffer \"" +
           s.typeAhead + "\"";
  if (s.armed != RecoveryPoint::FileList) return "the file list recovery point is not armed";
  if (batchEntries_) {
    const std::string* file = platform_->findFile(kBatchName);
    if (file == nullptr) return "kelotemp.bat is gone";
    if (*file != expectedBatchFile())
      return "kelotemp.bat holds \"" + *file + "\" instead of \"" + expectedBatchFile() + "\"";
  }
  return screenMismatch();
}

void Soak::beforeAction() {
  if (drawn_) {
    if (const std::string broken = brokenInvariant(); !broken.empty()) return fail(broken);
  }
  actionsWithoutInput_ = inputs_.fed ? 0 : actionsWithoutInput_ + 1;
  inputs_.fed = false;
  if (actionsWithoutInput_ > kMostActionsWithoutInput)
    return fail(std::to_string(actionsWithoutInput_) +
                " actions in a row with no input: the joystick reads as deflected at rest");
  drawn_ = true;
  if (probe_) probe_(report_.actions);
  ++report_.actions;
  // Renewed only between runs of the play list, when no stream is open on it.
  if (inputs_.holdsMade >= kHoldsPerPlatform && state().batch == nullptr) renewPlatform(false);
  inputs_.actionWanted = true;
}

void Soak::afterSelect(int cursor, bool batchWasOpen) {
  if (cursor < kFirstFileEntry || cursor > state().entryCount) return;
  if (!batchWasOpen) batchEntries_.emplace();
  batchEntries_->emplace_back(state().entry(cursor));
  ++report_.choices;
}

void Soak::afterRun(const std::vector<std::string>& expected) {
  ++report_.runs;
  std::vector<std::vector<std::string>> wanted;
  for (const std::string& entry : expected) wanted.push_back({"play", entry});
  if (platform_->spawned != wanted) {
    std::string got;
    for (const auto& argv : platform_->spawned)
      for (const auto& a : argv) got += "[" + a + "]";
    fail("the run played " + got + " instead of the " + std::to_string(expected.size()) +
         " chosen entries");
  }
}

void Soak::afterExit() {
  ++report_.exits;
  if (state().exitStatus != 0) fail("Exit ended with status " + std::to_string(state().exitStatus));
  if (batchEntries_ && platform_->findFile(kBatchName) &&
      *platform_->findFile(kBatchName) != expectedBatchFile())
    fail("Exit lost play list lines");
  // A fresh start in the same directory, as the user would make.
  renewPlatform(true);
  drawn_ = false;
  step_ = Step::SecondStage;
}

void Soak::step() {
  if (entersInputLoop(step_)) beforeAction();
  const Step current = step_;
  const int cursor = state().cursor;
  const bool batchWasOpen = state().batch != nullptr;
  std::vector<std::string> toPlay;
  if (current == Step::PlayListRun && batchEntries_) toPlay = *batchEntries_;
  step_ = runRouted(current);
  inputs_.actionWanted = false;
  if (current == Step::Select) afterSelect(cursor, batchWasOpen);
  if (current == Step::PlayListRun) afterRun(toPlay);
  // The logs of the platform would grow with the run.
  platform_->spawned.clear();
  platform_->commandLines.clear();
  platform_->consoleOutput.clear();
  platform_->frames.clear();
  platform_->sentParts.clear();
  takeTrapChanges();
  if (step_ == Step::Ended) afterExit();
}

SoakReport Soak::run(long actions) {
  while (report_.actions < actions && report_.failure.empty()) step();
  // The last action's invariants too.
  while (!entersInputLoop(step_) && report_.failure.empty()) step();
  if (report_.failure.empty())
    if (const std::string broken = brokenInvariant(); !broken.empty()) fail(broken);
  report_.droppedKeys += platform_->droppedKeys;
  report_.pastes = inputs_.pastes;
  report_.unplugs = inputs_.unplugs;
  return report_;
}

}  // namespace

SoakReport runSoak(int nameCount, long actions, std::uint32_t seed,
                   const ActionProbe& probe) {
  return Soak(nameCount, seed, probe).run(actions);
}

}  // namespace soundmenu::soak
