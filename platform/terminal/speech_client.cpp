#include "platform/terminal/speech_client.h"

#include <dlfcn.h>
#include <libspeechd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#include "platform/times.h"

namespace soundmenu {

namespace {

using namespace std::chrono_literals;

// More than a whole help screen; beyond it the oldest are dropped.
constexpr std::size_t kMostQueued = 256;
// The times as the calls take them.
constexpr timeval kAnswerTime{kSpeechAnswerSeconds, 0};
constexpr std::chrono::milliseconds kDrainTime{kSpeechDrainMs};

constexpr const char* kNoLibrary = "libspeechd.so.2 cannot be loaded";
constexpr const char* kCannotReach = "speech-dispatcher cannot be reached";
constexpr const char* kGoneAway = "speech-dispatcher has gone away";
constexpr const char* kNoAnswer = "speech-dispatcher does not answer";

}  // namespace

struct SpeechClient::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Utterance> queue;
  bool closing = false;
  bool finished = false;
  bool stopped = false;
  std::optional<std::string> stopReason;
  int wake[2] = {-1, -1};

  ~Shared() {
    for (const int fd : wake)
      if (fd >= 0) ::close(fd);
  }

  // Called with the mutex held.
  void stop(const char* reason) {
    if (stopped) return;
    stopped = true;
    stopReason = reason;
    queue.clear();
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
  }

  void push(Utterance u) { enqueueUtterance(queue, std::move(u), kMostQueued); }
};

namespace {

// The service's client library, loaded by the thread when speech is asked
// for: without speech the program maps none of it (nor the libraries it
// needs), and it starts where the library is not installed at all.
class SpeechLibrary {
 public:
  SpeechLibrary() : handle_(::dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    const bool found = take(defaultAddress_, "spd_get_default_address") &&
                       take(freeAddress_, "SPDConnectionAddress__free") &&
                       take(open_, "spd_open2") && take(say_, "spd_say") &&
                       take(cancel_, "spd_cancel") && take(close_, "spd_close");
    if (!found) {
      ::dlclose(handle_);
      handle_ = nullptr;
    }
  }
  // Left loaded: a connection's last words may still be on their way.
  SpeechLibrary(const SpeechLibrary&) = delete;
  SpeechLibrary& operator=(const SpeechLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }

  SPDConnection* connect() const {
    if (handle_ == nullptr) return nullptr;
    char* error = nullptr;
    SPDConnectionAddress* address = defaultAddress_(&error);
    std::free(error);
    error = nullptr;
    // With no address known the library's own default is tried; it may
    // start the service, which the user asked for by asking for speech.
    SPDConnection* connection =
        open_("soundmenu", "menu", nullptr, SPD_MODE_SINGLE, address, 1, &error);
    std::free(error);
    if (address != nullptr) freeAddress_(address);
    if (connection != nullptr) {
      ::setsockopt(connection->socket, SOL_SOCKET, SO_RCVTIMEO, &kAnswerTime, sizeof kAnswerTime);
      // The library makes it without; no program we start has any use for it.
      ::fcntl(connection->socket, F_SETFD, FD_CLOEXEC);
    }
    return connection;
  }

  bool send(SPDConnection* connection, const Utterance& u) const {
    if (u.afterKey && cancel_(connection) != 0) return false;
    const SPDPriority priority = u.kind == Utterance::Kind::Name ? SPD_TEXT : SPD_MESSAGE;
    return say_(connection, priority, u.text.c_str()) >= 0;
  }

  void close(SPDConnection* connection) const { close_(connection); }

 private:
  template <typename Function>
  bool take(Function& f, const char* name) {
    f = reinterpret_cast<Function>(::dlsym(handle_, name));
    return f != nullptr;
  }

  void* handle_;
  decltype(&spd_get_default_address) defaultAddress_ = nullptr;
  decltype(&SPDConnectionAddress__free) freeAddress_ = nullptr;
  decltype(&spd_open2) open_ = nullptr;
  decltype(&spd_say) say_ = nullptr;
  decltype(&spd_cancel) cancel_ = nullptr;
  decltype(&spd_close) close_ = nullptr;
};

}  // namespace

void SpeechClient::serve(std::shared_ptr<Shared> shared) {
  const SpeechLibrary library;
  SPDConnection* connection = library.connect();
  std::unique_lock lock(shared->mutex);
  if (connection == nullptr) shared->stop(library.loaded() ? kCannotReach : kNoLibrary);
  while (connection != nullptr) {
    shared->changed.wait(lock, [&] { return !shared->queue.empty() || shared->closing; });
    if (shared->queue.empty()) break;
    const Utterance u = std::move(shared->queue.front());
    shared->queue.pop_front();
    lock.unlock();
    errno = 0;
    const bool sent = library.send(connection, u);
    const bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
    lock.lock();
    if (!sent) {
      shared->stop(timedOut ? kNoAnswer : kGoneAway);
      break;
    }
  }
  lock.unlock();
  // What was said stays with the service, which speaks it to its end.
  if (connection != nullptr) library.close(connection);
  lock.lock();
  shared->finished = true;
  shared->changed.notify_all();
}

SpeechClient::SpeechClient() : shared_(std::make_shared<Shared>()) {
  if (::pipe2(shared_->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    shared_->stop(kCannotReach);
    return;
  }
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    std::thread(serve, shared_).detach();
  } catch (const std::system_error&) {
    std::lock_guard lock(shared_->mutex);
    shared_->stop(kCannotReach);
    shared_->finished = true;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

SpeechClient::~SpeechClient() {
  std::unique_lock lock(shared_->mutex);
  shared_->closing = true;
  shared_->changed.notify_all();
  // A thread still connecting or stuck on a hung service is not waited
  // for longer; it holds its own share of the state.
  shared_->changed.wait_for(lock, kDrainTime, [&] { return shared_->finished; });
}

void SpeechClient::say(Utterance utterance) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->stopped || shared_->closing) return;
  shared_->push(std::move(utterance));
  shared_->changed.notify_all();
}

int SpeechClient::wakeFd() const { return shared_->wake[0]; }

std::optional<std::string> SpeechClient::takeStopReason() {
  std::lock_guard lock(shared_->mutex);
  std::optional<std::string> reason = std::move(shared_->stopReason);
  shared_->stopReason.reset();
  if (reason) {
    char buffer[16];
    while (::read(shared_->wake[0], buffer, sizeof buffer) > 0) {
    }
  }
  return reason;
}

}  // namespace soundmenu
