// What the console path says, spoken through the speech client when the
// environment asks for speech (SpeechOutput, with SpeechClient as its
// voice); off, it says nothing and costs nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/frame.h"
#include "platform/speech_output.h"
#include "platform/terminal/speech_client.h"
#include "screen/screen.h"

namespace soundmenu {

class TerminalSpeech {
 public:
  /// Off unless `on`; on, the client starts before the first frame, but
  /// makes its connection on its own thread, off the way to it.
  explicit TerminalSpeech(bool on);

  bool on() const { return client_ != nullptr; }
  void frameBegins(const Frame& frame);
  /// A key reached the program: what is still being said gives way.
  void keyPressed();
  void consoleWritten(const ConsoleWrite& write);
  /// An outside program's output is written through the console path from
  /// now on (true), or no more (false): it is not spoken.
  void outsideProgramWrites(bool yes);

  /// Readable once speech has stopped for good; -1 when off.
  int wakeFd() const;
  /// Why speech has stopped, once.
  std::optional<std::string> takeStopReason();

 private:
  std::unique_ptr<SpeechClient> client_;
  std::optional<SpeechOutput> output_;  // while on
};

}  // namespace soundmenu
