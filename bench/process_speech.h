// Where the speech figures come from: the program talks to this relay as
// if it were speech-dispatcher, and the relay passes every byte on to a
// real service and back, noting when each piece the program sends comes
// through. So the time from a console write (seen on the pseudo-terminal)
// to its utterance reaching the service is taken outside the program, on
// the same clock; the relay's own hop adds a little to each exchange, so
// the figure is an upper bound.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace soundmenu::bench {

class SpeechRelay {
 public:
  using Clock = std::chrono::steady_clock;

  // Listens on a socket of its own and serves one client at a time, each
  // passed on to the service at `serviceSocket`.
  explicit SpeechRelay(std::filesystem::path serviceSocket);
  ~SpeechRelay();
  SpeechRelay(const SpeechRelay&) = delete;
  SpeechRelay& operator=(const SpeechRelay&) = delete;

  // The address for the client's SPEECHD_ADDRESS.
  std::string address() const;
  // How many bytes clients have sent so far.
  std::size_t received() const;
  // When the client's bytes after the first `from` first held `text`;
  // nothing when they do not by the deadline.
  std::optional<Clock::time_point> waitFor(std::string_view text, std::size_t from,
                                           Clock::duration deadline) const;

 private:
  struct Piece {
    Clock::time_point at;
    std::size_t end;  // bytes received up to and with this piece
  };
  void pass();

  std::filesystem::path directory_;
  std::filesystem::path socket_;
  std::filesystem::path service_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::string sent_;
  std::vector<Piece> pieces_;
  std::thread thread_;
};

}  // namespace soundmenu::bench
