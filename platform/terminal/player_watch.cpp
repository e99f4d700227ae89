#include "platform/terminal/player_watch.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace soundmenu {

namespace {

constexpr char kCtrlC = 3;
constexpr std::string_view kEscKey = "\x1b";

}  // namespace

void PlayerWatch::lineBegins() {
  in_.joystick.markPresses();
  playing_.takeBack(screen_);  // left by a line that failed
}

int PlayerWatch::inputFd() { return in_.terminal.gone() ? -1 : in_.terminal.in(); }

bool PlayerWatch::inputReady() {
  bool stop = stopTyped();
  if (in_.joystick.pressedSinceMark()) stop = true;
  return stop;
}

bool PlayerWatch::stopTyped() {
  char chunk[KeyIntake::kChunk];
  bool stop = false;
  for (std::size_t taken = 0; taken < KeyIntake::kBytesPerPass;) {
    const std::size_t n = in_.terminal.readChunk(chunk, sizeof chunk);
    if (n == 0) break;
    taken += n;
    std::string bytes(chunk, n);
    if (std::erase(bytes, kCtrlC) > 0) stop = true;
    in_.speech.keyPressed();
    if (!bytes.empty()) in_.keys.feed(bytes);
  }
  for (std::string key = in_.keys.takeDecoded(); !key.empty(); key = in_.keys.takeDecoded())
    if (key == kEscKey) stop = true;
  return stop;
}

void PlayerWatch::programQuiet() {
  if (playing_.said()) return;
  // Our own words, spoken although a program runs.
  in_.speech.outsideProgramWrites(false);
  playing_.say(screen_);
  in_.speech.outsideProgramWrites(true);
  present_();
}

// As the key wait does before a question, so that no key typed while the
// program ran, or ahead of it, acts on what comes next.
void PlayerWatch::programEnded() { in_.keys.dropAll(); }

// A resize while a player runs repaints at once, not at its next output.
void PlayerWatch::wakeReady() {
  in_.signals.drain();
  present_();
}

}  // namespace soundmenu
