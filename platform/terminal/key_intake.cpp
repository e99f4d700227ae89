/*
 * Bytes read from the terminal go through one decoder, which can hold an unfinished sequence
 * between reads. From there keys go either into the keyboard buffer, by readTerminal(), or
 * straight to the caller, by feed() and takeDecoded().
 */
#include "platform/terminal/key_intake.h"

#include <utility>

#include "platform/platform.h"
#include "platform/terminal/posix_clock.h"

namespace soundmenu {

namespace {

constexpr char kCtrlC = 3;
constexpr char kBell = 7;

}  // namespace

KeyIntake::KeyIntake(TerminalChannel& terminal, std::vector<KeyRow> keys)
    : terminal_(terminal), decoder_(std::move(keys)) {}

bool KeyIntake::readTerminal(bool ctrlCLeaves) {
  char chunk[kChunk];
  std::size_t taken = 0;
  // The bound is tested before each read, so short reads can pass it by up to 511 bytes: 16383
  // taken still allows a read of 512.
  while (taken < kBytesPerPass) {
    const std::size_t n = terminal_.readChunk(chunk, sizeof chunk);
    if (n == 0) break;
    taken += n;
    decoder_.feed(std::string_view(chunk, n), posix::monotonicMs());
    takeInKeys(ctrlCLeaves);
  }
  takeInKeys(ctrlCLeaves);  // a lone Esc whose time has passed
  return taken > 0;
}

void KeyIntake::takeInKeys(bool ctrlCLeaves) {
  const long now = posix::monotonicMs();
  for (std::string key = decoder_.next(now); !key.empty(); key = decoder_.next(now)) {
    // Thrown before the push, so Ctrl-C itself never enters the buffer.
    if (ctrlCLeaves && key == std::string(1, kCtrlC)) throw UserLeft();
    buffer_.push(std::move(key), now);
  }
  // One bell at most for each call, however many keys were pushed.
  if (buffer_.takeBell()) terminal_.send(std::string(1, kBell));
}

long KeyIntake::msUntilTimeout() const { return decoder_.msUntilTimeout(posix::monotonicMs()); }

void KeyIntake::feed(std::string_view bytes) { decoder_.feed(bytes, posix::monotonicMs()); }

std::string KeyIntake::takeDecoded() { return decoder_.next(posix::monotonicMs()); }

void KeyIntake::dropAll() {
  char chunk[kChunk];
  for (std::size_t taken = 0; taken < kBytesPerPass;) {
    const std::size_t n = terminal_.readChunk(chunk, sizeof chunk);
    if (n == 0) break;
    taken += n;
    feed(std::string_view(chunk, n));
  }
  // Keys already decoded and keys already buffered are separate queues, so both are emptied.
  while (!takeDecoded().empty()) {
  }
  while (!buffer_.take().empty()) {
  }
}

}  // namespace soundmenu
