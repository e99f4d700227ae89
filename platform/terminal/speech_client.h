// Speech through the system's speech service, speech-dispatcher, over its
// client library, so that the user's own voice, rate and language apply.
//
// The program runs on one thread but for this: the client has one thread of
// its own that loads the client library, connects once (the library may
// start the service for it) and sends every utterance, so that neither a
// slow start of the service nor a hung one ever holds up the menu, and a
// machine without the library or the service just has no speech. That thread touches nothing but
// the queue below and its connection, and runs with every signal blocked:
// the terminal's handlers stay on the program's thread, and a write to a
// service that has gone gives an error, not SIGPIPE.
//
// A name goes at the service's text priority, which gives way to the next
// text; every other utterance at message priority, which is spoken to its
// end. An utterance after a key first cancels what this client still has
// being said or waiting.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/speech_grouping.h"

namespace soundmenu {

class SpeechClient {
 public:
  // Starts the thread; it connects at once.
  SpeechClient();
  // Gives what is still queued a moment to leave, then lets the thread go.
  ~SpeechClient();
  SpeechClient(const SpeechClient&) = delete;
  SpeechClient& operator=(const SpeechClient&) = delete;

  // Queues the utterance for the thread; never waits for the service.
  // Queued names that a later name or key makes pointless are dropped.
  void say(Utterance utterance);

  // Becomes readable once speech has stopped for good.
  int wakeFd() const;
  // Why speech has stopped, once; nothing while it works.
  std::optional<std::string> takeStopReason();

 private:
  struct Shared;
  // The thread's body; it keeps its own share of the state.
  static void serve(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> shared_;
};

}  // namespace soundmenu
