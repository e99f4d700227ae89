// A real speech-dispatcher of the test's own: its runtime directory, its
// configuration and its home under a temporary directory, and one output
// module, the service's generic one, whose command appends each utterance it
// has finished saying to a file instead of playing it. Saying takes
// `speakingTime` (the command sleeps first), so that an utterance that is
// cancelled or cut short never reaches the file. No sound device or sound
// server is needed: the audio method is libao with its null driver.
// The end-to-end tests listen through it; the process benchmark times it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/temp_directory.h"

namespace soundmenu::harness {

class SpeechService {
 public:
  // Starts the service and waits until it takes connections; throws
  // std::runtime_error when it does not.
  explicit SpeechService(std::chrono::milliseconds speakingTime = std::chrono::milliseconds(0));
  // Ends the service and its module.
  ~SpeechService();
  SpeechService(const SpeechService&) = delete;
  SpeechService& operator=(const SpeechService&) = delete;

  // What a client needs in its environment to reach this service and no
  // other: the address, and no other service started in its stead.
  std::vector<std::pair<std::string, std::string>> clientEnvironment() const;

  // The service's socket.
  const std::filesystem::path& socketPath() const { return socket_; }

  // Every utterance said so far, in order.
  std::vector<std::string> said() const;
  // Waits until at least `count` utterances have been said.
  bool waitForSaid(std::size_t count,
                   std::chrono::milliseconds deadline = std::chrono::milliseconds(30000)) const;
  // Has `text` said by a client of its own, at message priority, and waits
  // for it: everything a client sent before it has been dealt with by then.
  bool sayMarker(std::string_view text) const;

  // Ends the service now, as when it crashes or is stopped by the user.
  void stop();
  // Stops it without ending it, as when it hangs: it answers nothing.
  void freeze();

 private:
  testing::TempDirectory directory_;  // removed with everything in it
  std::filesystem::path root_{directory_.path()};
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

}  // namespace soundmenu::harness
