/*
 * Talks to the terminal through descriptors that the constructor picks once. Sending loops until
 * all bytes are out, reading takes only what already waits, and both stop for good once gone_ is
 * set.
 */
#include "platform/terminal/terminal_channel.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal/posix_clock.h"
#include "screen/screen.h"

namespace soundmenu {

TerminalChannel::TerminalChannel() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    in_ = STDIN_FILENO;
    out_ = STDOUT_FILENO;
    return;
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    throw NoTerminal(
        "needs a terminal: standard input and output are not one, and "
        "/dev/tty cannot be opened");
  // One descriptor serves both directions, so the destructor closes it once; borrowed standard
  // input and output stay open.
  in_ = out_ = fd;
  owned_ = true;
}

TerminalChannel::~TerminalChannel() {
  if (owned_) ::close(in_);
}

void TerminalChannel::send(const std::string& bytes) {
  if (!bytes.empty()) lastSentMs_ = posix::monotonicMs();
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !gone_) {
    const ssize_t n = ::write(out_, data, left);
    if (n > 0) {
      data += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      // A full non-blocking terminal is waited for without limit, then the unsent rest is tried
      // again.
      pollfd out{out_, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (!(n < 0 && errno == EINTR)) {
      gone_ = true;  // hung up: nothing more can be shown
    }
  }
}

std::size_t TerminalChannel::readChunk(char* buffer, std::size_t size) {
  while (!gone_) {
    pollfd in{in_, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0 || (in.revents & POLLIN) == 0) return 0;
    const ssize_t n = ::read(in_, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
    // Reading 0 bytes after poll() reported input counts as a hang-up, while EINTR and EAGAIN go
    // round again.
    if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) gone_ = true;
  }
  return 0;
}

TerminalChannel::Size TerminalChannel::size() const {
  winsize size{};
  if (ioctl(out_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return {kRows, kColumns};
  return {size.ws_row, size.ws_col};
}

// settings_ is declared before known_, so it is zeroed first and then filled by tcgetattr().
KeptSettings::KeptSettings(int fd) : fd_(fd), known_(tcgetattr(fd, &settings_) == 0) {}

KeptSettings::~KeptSettings() {
  if (known_) tcsetattr(fd_, TCSANOW, &settings_);
}

}  // namespace soundmenu
