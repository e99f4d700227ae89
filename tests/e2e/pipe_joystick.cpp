#include "tests/e2e/pipe_joystick.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/joystick_events.h"

namespace soundmenu::e2e {

namespace {
constexpr std::uint8_t kButton = 0x01;
constexpr std::uint8_t kAxis = 0x02;
constexpr std::uint8_t kInitial = 0x80;  // the state reported at open
}  // namespace

PipeJoystick::PipeJoystick(const std::filesystem::path& path) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // Read and write, so that opening waits for no reader and the program
  // never finds the device gone.
  fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open the joystick pipe");
}

PipeJoystick::~PipeJoystick() { close(fd_); }

void PipeJoystick::atRest() {
  std::string events;
  for (std::uint8_t axis : {0, 1}) events += event(0, kInitial | kAxis, axis);
  for (std::uint8_t button : {0, 1}) events += event(0, kInitial | kButton, button);
  send(events);
}

void PipeJoystick::push(std::uint8_t axis, std::int16_t value) {
  send(event(value, kAxis, axis));
}

void PipeJoystick::click(int button) {
  const auto number = static_cast<std::uint8_t>(button - 1);
  std::string events = event(1, kButton, number);
  timeMs_ += 200;
  send(events + event(0, kButton, number));
}

void PipeJoystick::hold(int button, bool down) {
  send(event(down ? 1 : 0, kButton, static_cast<std::uint8_t>(button - 1)));
}

std::string PipeJoystick::event(std::int16_t value, std::uint8_t type, std::uint8_t number) {
  const std::string bytes = testing_js::event(timeMs_, value, type, number);
  timeMs_ += 10;
  return bytes;
}

// One write to a pipe, of less than PIPE_BUF bytes, arrives whole.
void PipeJoystick::send(const std::string& events) {
  if (write(fd_, events.data(), events.size()) != static_cast<ssize_t>(events.size()))
    throw std::runtime_error("cannot write joystick events");
}

}  // namespace soundmenu::e2e
