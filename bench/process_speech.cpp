/*
 * Copies bytes both ways between a client and the speech service on a background thread, which the
 * constructor starts and the destructor stops through a pipe. What the client sends is appended to
 * one string, with the time and the running total noted for each read, under the mutex that the
 * queries also take. A count from received() can be given to waitFor() as the start of its search,
 * so that earlier bytes are not matched.
 */
#include "bench/process_speech.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace soundmenu::bench {

namespace {

sockaddr_un addressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

int connectTo(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = addressOf(path);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // One call may take only part of the data, so the loop sends the rest. MSG_NOSIGNAL makes a
    // closed peer a false return instead of a SIGPIPE.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

SpeechRelay::SpeechRelay(std::filesystem::path serviceSocket) : service_(std::move(serviceSocket)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "soundmenu-relay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  socket_ = directory_ / "relay.sock";
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = addressOf(socket_);
  if (listener_ < 0 ||
      ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0 || ::pipe(stop_) != 0)
    throw std::runtime_error("cannot make the speech relay's socket");
  // Started last, because the loop polls the listener and the stop pipe made above.
  thread_ = std::thread([this] { pass(); });
}

SpeechRelay::~SpeechRelay() {
  const char byte = 1;
  (void)!::write(stop_[1], &byte, 1);
  // The loop uses the descriptors until it ends, so they are closed only after the join.
  thread_.join();
  for (const int fd : {listener_, stop_[0], stop_[1]}) ::close(fd);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string SpeechRelay::address() const { return "unix_socket:" + socket_.string(); }

std::size_t SpeechRelay::received() const {
  std::lock_guard lock(mutex_);
  return sent_.size();
}

std::optional<SpeechRelay::Clock::time_point> SpeechRelay::waitFor(std::string_view text,
                                                                   std::size_t from,
                                                                   Clock::duration deadline) const {
  const auto until = Clock::now() + deadline;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      const std::size_t at = sent_.find(text, from);
      if (at != std::string::npos) {
        // The piece that completes the text gives the time: with pieces ending at 10 and 25, six
        // bytes found at 8 need an end of 14, so the second piece counts.
        for (const Piece& p : pieces_)
          if (p.end >= at + text.size()) return p.at;
      }
    }
    if (Clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One client at a time: its bytes go to the service as they come, noted
// with the time they came; the service's go back unchanged.
void SpeechRelay::pass() {
  int client = -1, service = -1;
  char buffer[4096];
  for (;;) {
    // A connected client takes the listener's slot, so further clients wait in the backlog until
    // it ends.
    pollfd fds[3] = {{stop_[0], POLLIN, 0}, {client < 0 ? listener_ : client, POLLIN, 0},
                     {service, POLLIN, 0}};
    if (::poll(fds, service < 0 ? 2 : 3, -1) < 0) continue;
    if (fds[0].revents != 0) break;
    if (client < 0 && (fds[1].revents & POLLIN) != 0) {
      client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      service = client < 0 ? -1 : connectTo(service_);
      // These events were the listener's, not the new client's, so poll again before reading.
      continue;
    }
    bool ended = false;
    if (fds[1].revents != 0) {
      const ssize_t n = ::read(client, buffer, sizeof buffer);
      // Taken before the lock and the forwarding, so that neither delays the noted time.
      const auto at = Clock::now();
      if (n <= 0) {
        ended = true;
      } else {
        {
          std::lock_guard lock(mutex_);
          sent_.append(buffer, static_cast<std::size_t>(n));
          pieces_.push_back({at, sent_.size()});
        }
        // If the service could not be reached, this send fails and the client is dropped, with its
        // bytes already noted.
        ended = !writeAll(service, buffer, static_cast<std::size_t>(n));
      }
    }
    if (!ended && service >= 0 && fds[2].revents != 0) {
      const ssize_t n = ::read(service, buffer, sizeof buffer);
      ended = n <= 0 || !writeAll(client, buffer, static_cast<std::size_t>(n));
    }
    if (ended) {
      ::close(client);
      if (service >= 0) ::close(service);
      client = service = -1;
    }
  }
  if (client >= 0) ::close(client);
  if (service >= 0) ::close(service);
}

}  // namespace soundmenu::bench
