/*
 * Plays scripted keys, joystick input and clock readings to the program and records what it does
 * in return. Time is the number `now`, which the platform itself moves only in clock() and
 * waitForInput(). readKey(), waitForInput() and pauseFor() first catch up with it in a fixed
 * order: frame parts leave, button changes are told to the traps, then due keys enter the buffer.
 * Command lines go from runCommandLine() through onCommand and runInterpreter to a host that works
 * on this same object's files and screen.
 */
#include "platform/virtual/virtual_platform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/failure_report.h"
#include "platform/memory_stream.h"
#include "platform/virtual/virtual_interpreter_host.h"

namespace soundmenu {

namespace {

// Rounds to the nearest millisecond: 36000.0549 seconds becomes 36000055.
long msOf(double seconds) { return std::lround(seconds * 1000); }

class MemoryWriteStream : public WriteStream {
 public:
  // The stream holds the platform by reference and the file by name, so it must not outlive the
  // platform. Each line is looked up afresh: a file removed while the stream is open comes back
  // with the next line written.
  MemoryWriteStream(VirtualPlatform& owner, std::string name)
      : owner_(owner), name_(std::move(name)) {}
  void writeLine(std::string_view text) override {
    std::string line(text);
    line += "\r\n";
    owner_.appendToFile(name_, line);
  }

 private:
  VirtualPlatform& owner_;
  std::string name_;
};

}  // namespace

VirtualPlatform::VirtualPlatform() {
  observer_.owner = this;
  screen_.setObserver(&observer_);
  // These callbacks, like the observer's owner pointer, hold the address of this object, so they
  // are right only while it stays where it was built. A test may replace either one: a new
  // runInterpreter still leaves "cls" handled here, a new onCommand takes over every line.
  onCommand = [this](std::string_view line) {
    if (lowerAscii(line) == "cls") {
      clearInClsColour();
      return;
    }
    if (runInterpreter) runInterpreter(line);
  };
  runInterpreter = [this](std::string_view line) {
    VirtualInterpreterHost host(*this);
    interpretCommandLine(host, line);
    stopRequested = false;
  };
}

void VirtualPlatform::clearInClsColour() {
  // Splits the attribute byte: the low four bits plus 16 for the top bit, then bits 4 to 6. For
  // 158 (0x9E) that is 14 + 16 = 30 and 1; the default 7 gives 7 and 0.
  screen_.setColour((clsAttribute & 15) + (clsAttribute & 128) / 8,
                    (clsAttribute & 112) / 16);
  screen_.clear();
}

void VirtualPlatform::Observer::consoleWritten(const ConsoleWrite& write) {
  owner->consoleOutput.emplace_back(write.text);
  owner->planner_.consoleWritten(write);
  owner->speech_.consoleWritten(write);
}

// --- script ---------------------------------------------------------------------

void VirtualPlatform::pushKey(std::string key, double at) {
  keys_.push_back({std::move(key), at});
}

void VirtualPlatform::pushKeys(std::initializer_list<std::string> keys) {
  for (const auto& k : keys) pushKey(k);
}

void VirtualPlatform::setAxis(int axis, int value) { axisValue_[axis] = value; }

void VirtualPlatform::queueAxisReadings(int axis, std::vector<int> readings) {
  axisQueue_[axis].insert(axisQueue_[axis].end(), readings.begin(),
                          readings.end());
}

void VirtualPlatform::holdButton(int button, double from, double to) {
  if (!plugged_) return;  // no button to press
  holds_[button - 1].push_back({from, to});
  // Down already where the traps have been told up to.
  const double told = buttonsSampledUpTo_;
  // sampleButtons() looks only at times later than `told`, so a press at or before it would be
  // missed. With `told` at 36000, a hold from 0 to 36001 is told here as pressed at 36000, and its
  // release is found later by sampling.
  if (from <= told && to > told && !traps_.buttonDown(button))
    traps_.buttonChanged(button, true, told);
}

void VirtualPlatform::queueClockReadings(std::vector<float> readings) {
  clockQueue_.insert(clockQueue_.end(), readings.begin(), readings.end());
}

// --- screen and console ---------------------------------------------------------

void VirtualPlatform::beginFrame(const Frame& frame) {
  frames.push_back(frame);
  planner_.frameBegins(frame);
  speech_.frameBegins(frame);
}

void VirtualPlatform::record(const PlannedPart& part, double at) {
  std::string text;
  // The cells are read as the part leaves, both end columns included, so the text is what the
  // screen model holds at that moment.
  if (part.kind == PlannedPart::Kind::Entry)
    for (int c = part.from; c <= part.to; ++c) text += screen_.cell(part.row, c).text();
  sentParts.push_back({at, part, frames.size(), std::move(text)});
}

void VirtualPlatform::sendFrameParts(bool all) {
  // A new plan starts only when the last one has left completely; work that comes up meanwhile
  // stays with the planner until a later call.
  if (pacer_.empty() && planner_.hasWork()) pacer_.start(planner_.plan(screen_), msOf(now));
  for (const PlannedPart& part : pacer_.takeDue(msOf(now))) record(part, now);
  // Before keys are read the rest leaves, each part when it falls due.
  while (all && !pacer_.empty()) {
    const long due = pacer_.nextDueMs();
    // Each part is recorded at its own due time, which may lie ahead of `now`; `now` itself does
    // not move.
    for (const PlannedPart& part : pacer_.takeDue(due)) record(part, due / 1000.0);
  }
}

void VirtualPlatform::openConsole() {
  if (consoleFails) throw OperationFailed("cannot open the console device");
  consoleOpen = true;
}

void VirtualPlatform::closeConsole() { consoleOpen = false; }

// --- keyboard -------------------------------------------------------------------

void VirtualPlatform::admitKeys() {
  // Keys are taken strictly in the order they were pushed: one with a later time at the front
  // holds back those behind it, even if they are already due.
  for (; !keys_.empty() && keys_.front().at <= now; keys_.pop_front())
    if (!buffer_.push(std::move(keys_.front().key), msOf(now))) ++droppedKeys;
  if (buffer_.takeBell()) ++bells;
}

std::size_t VirtualPlatform::waitingKeys() const {
  // Counts the due keys at the front of the script without moving them, so asking changes neither
  // the buffer nor the drop count.
  const auto firstLater = std::find_if(keys_.begin(), keys_.end(),
                                       [this](const TimedKey& k) { return k.at > now; });
  return buffer_.size() + static_cast<std::size_t>(firstLater - keys_.begin());
}

std::string VirtualPlatform::readKey() {
  sendFrameParts(true);
  sampleButtons();
  admitKeys();
  std::string key = buffer_.take();
  // An empty string means no key was waiting; then neither speech nor the planner is told of one.
  if (!key.empty()) {
    speech_.keyPressed();
    planner_.keyRead(key);
  }
  return key;
}

std::optional<double> VirtualPlatform::nextEventTime() const {
  std::optional<double> next;
  const auto consider = [&](double t) {
    if (!next || t < *next) next = t;
  };
  if (!keys_.empty()) consider(keys_.front().at);
  for (int button = 1; button <= 2; ++button) {
    // With its trap off a button cannot end a wait, so its holds are no events. A hold already
    // under way counts as due at `now`.
    if (!traps_.trapOn(button)) continue;
    for (const Hold& h : holds_[button - 1])
      if (h.to > now) consider(std::max(h.from, now));
  }
  return next;
}

void VirtualPlatform::waitForInput() {
  sendFrameParts(true);
  sampleButtons();
  admitKeys();
  // Something to take already: return without moving the time. A joystick plugged in again counts
  // too, so the program gets to call takeJoystickArrival().
  if (traps_.caught(now) != 0 || !buffer_.empty() || arrival_) return;
  const std::optional<double> next = nextEventTime();
  if (!next) throw ScriptEnded{};
  // Jump to the event, then on to the tick that samples a held button.
  now = std::max(now, *next);
  // A due key ends the wait here and is admitted by the next readKey(). Otherwise the event was a
  // button's, and the press must be told to the traps before they are asked for their next
  // sampling tick.
  if (!keys_.empty() && keys_.front().at <= now) return;
  sampleButtons();
  if (const std::optional<double> tick = traps_.nextSampleTime(now)) now = std::max(now, *tick);
}

// --- joystick ---------------------------------------------------------------------

void VirtualPlatform::unplugJoystick() {
  // Changes up to now are told first, while the holds still have their real ends; the shortening
  // below would alter them.
  sampleButtons();
  plugged_ = false;
  arrival_ = false;
  for (int button = 1; button <= 2; ++button) {
    // With `now` at 15, a hold from 10 to 20 ends at 15, and one from 30 to 40 shrinks to 30 to
    // 30, in which the button is never down.
    for (Hold& h : holds_[button - 1]) h.to = std::min(h.to, std::max(h.from, now));
    // The release is told directly because sampling has already reached `now` and would not see a
    // hold that ends exactly there.
    if (traps_.buttonDown(button)) traps_.buttonChanged(button, false, now);
  }
  axisQueue_[0].clear();
  axisQueue_[1].clear();
}

void VirtualPlatform::plugJoystick() {
  plugged_ = true;
  arrival_ = true;
}

void VirtualPlatform::joystickRestsAt(int x, int y) {
  rest_[0] = x;
  rest_[1] = y;
}

bool VirtualPlatform::takeJoystickArrival() { return std::exchange(arrival_, false); }

int VirtualPlatform::readAxis(int axis) {
  // Returns before the queue is touched, so readings queued after plugging in again are kept until
  // the arrival is taken.
  if (!plugged_ || arrival_) return rest_[axis];
  auto& queue = axisQueue_[axis];
  if (queue.empty()) return axisValue_[axis];
  const int reading = queue.front();
  queue.pop_front();
  return reading;
}

bool VirtualPlatform::buttonDownAt(int button, double t) const {
  return std::any_of(holds_[button - 1].begin(), holds_[button - 1].end(),
                     [t](const Hold& h) { return t >= h.from && t < h.to; });
}

void VirtualPlatform::sampleButtons() {
  if (now <= buttonsSampledUpTo_) return;
  // Where a hold begins or ends after what was told, up to now, in order.
  std::vector<std::pair<double, int>> changes;
  for (int button = 1; button <= 2; ++button)
    for (const Hold& h : holds_[button - 1])
      for (const double t : {h.from, h.to})
        if (t > buttonsSampledUpTo_ && t <= now) changes.emplace_back(t, button);
  std::sort(changes.begin(), changes.end());
  // The state at each change is worked out from all the button's holds, and only a real difference
  // is told. Holds from 36001 to 36002 and from 36002 to 36003 make one long press: at 36002 the
  // first has ended but the second has begun.
  for (const auto& [t, button] : changes)
    if (const bool down = buttonDownAt(button, t); down != traps_.buttonDown(button))
      traps_.buttonChanged(button, down, t);
  buttonsSampledUpTo_ = now;
  // A hold that has ended is told for good.
  for (std::vector<Hold>& holds : holds_)
    std::erase_if(holds, [this](const Hold& h) { return h.to <= buttonsSampledUpTo_; });
}

void VirtualPlatform::setTrap(int button, bool on) {
  // Presses up to now must reach the traps under the old setting before it changes.
  sampleButtons();
  trapChanges.emplace_back(button, on);
  traps_.setTrap(button, on, now);
}

unsigned VirtualPlatform::takeCaughtPresses() {
  sampleButtons();
  return traps_.takeCaught(now);
}

// --- clock ------------------------------------------------------------------------

float VirtualPlatform::clock() {
  ++clockReads;
  // A queued reading is given as it stands and leaves `now` alone, so it moves neither keys nor
  // holds.
  if (!clockQueue_.empty()) {
    const float reading = clockQueue_.front();
    clockQueue_.pop_front();
    return reading;
  }
  // The step comes before the reading: from 36000 the first call moves to about 36000.0549 and,
  // cut to hundredths, gives about 36000.05. The remainder by 86400 starts the reading again at
  // midnight while `now` runs on.
  now += clockStep;
  const double t = std::fmod(now, 86400.0);
  return static_cast<float>(std::floor(t * 100.0) / 100.0);
}

// The virtual clock moves on with each reading; a pause only samples the
// buttons and lets in the keys due by then between them.
void VirtualPlatform::pauseFor(double seconds) {
  pauses.push_back(seconds);
  // Only parts due by now leave; the rest of the plan stays in the pacer, unlike before a key is
  // read.
  sendFrameParts(false);
  sampleButtons();
  admitKeys();
}

// --- command interpreter --------------------------------------------------------

void VirtualPlatform::runCommandLine(std::string_view line) {
  commandLines.emplace_back(line);
  // With interpreterFailsAfter at 2, runs 0 and 1 succeed and each later one fails; a negative
  // value turns this off. Failed runs are counted as well, and their lines are already recorded.
  const bool fails =
      interpreterFails ||
      (interpreterFailsAfter >= 0 && commandRuns_ >= interpreterFailsAfter);
  ++commandRuns_;
  if (fails) throw OperationFailed("cannot run the command interpreter");
  if (line.size() > kMaxCommandLine) throw OperationFailed("command line too long");
  if (onCommand) onCommand(line);
}

// --- files ------------------------------------------------------------------------

const std::string* VirtualPlatform::findFile(std::string_view name) const {
  const std::optional<std::string_view> found = findKeyIgnoringCase(files, name);
  if (!found) return nullptr;
  return &files.find(std::string(*found))->second;
}

bool VirtualPlatform::hasFile(std::string_view name) const {
  return findFile(name) != nullptr;
}

std::vector<std::string> VirtualPlatform::directory() const {
  std::vector<std::string> names;
  for (const auto& [n, data] : files) names.push_back(n);
  return names;
}

std::unique_ptr<ReadStream> VirtualPlatform::openRead(std::string_view name) {
  const std::string* data = findFile(name);
  if (data == nullptr || failOpenRead.count(lowerAscii(name)) != 0)
    throw OperationFailed("cannot open " + std::string(name));
  return std::make_unique<MemoryReadStream>(*data);
}

std::unique_ptr<WriteStream> VirtualPlatform::openWrite(std::string_view name) {
  if (links.count(lowerAscii(name)) != 0)
    throw OperationFailed("cannot create " + std::string(name) + ": it is a symbolic link");
  if (readOnly || failCreate.count(lowerAscii(name)) != 0)
    throw OperationFailed("cannot create " + std::string(name));
  const std::optional<std::string_view> found = findKeyIgnoringCase(files, name);
  // An existing file is emptied at once under its stored spelling, and the stream then appends
  // under that same key.
  const std::string key(found.value_or(name));
  files[key].clear();
  return std::make_unique<MemoryWriteStream>(*this, key);
}

void VirtualPlatform::appendToFile(const std::string& name,
                                   std::string_view bytes) {
  if (diskFreeBytes) {
    // A write that does not fit leaves nothing behind: with 10 bytes free, a line of 10 characters
    // needs 12 with its line end, so it throws and both file and count stay the same.
    if (bytes.size() > *diskFreeBytes)
      throw OperationFailed("disk full writing " + name);
    *diskFreeBytes -= bytes.size();
  }
  files[name] += bytes;
}

void VirtualPlatform::remove(std::string_view name) {
  if (readOnly || failRemove.count(lowerAscii(name)) != 0 || !hasFile(name))
    throw OperationFailed("cannot delete " + std::string(name));
  // hasFile() has just succeeded, so the look-up holds a value. The key is copied because the view
  // points into the entry being erased.
  files.erase(std::string(*findKeyIgnoringCase(files, name)));
}

void VirtualPlatform::reportFailure(std::string_view report) {
  reports.emplace_back(report);
  writeReport(screen_, report);
}

// --- answers kept ----------------------------------------------------------------

std::optional<bool> VirtualPlatform::trustAnswer(std::string_view hash) {
  const auto kept = trusted.find(std::string(hash));
  // No entry means the question was never answered, which differs from a kept "no" (false).
  if (kept == trusted.end()) return std::nullopt;
  return kept->second;
}

void VirtualPlatform::rememberTrust(std::string_view hash, bool yes) {
  trusted[std::string(hash)] = yes;
}

}  // namespace soundmenu
