// What the console path says, spoken, when the environment asks for speech:
// each console write grouped into utterances (SpeechGrouping: the
// announced entry, which the frame names, apart from every other line) and
// handed to the speech client. What an outside program writes is never
// spoken: the words of the program itself only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/frame.h"
#include "platform/speech_grouping.h"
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
  /// now on (true), or no more (false).
  void outsideProgramWrites(bool yes) { outsideWrites_ = yes; }

  /// Readable once speech has stopped for good; -1 when off.
  int wakeFd() const;
  /// Why speech has stopped, once.
  std::optional<std::string> takeStopReason();

 private:
  SpeechGrouping grouping_;
  std::unique_ptr<SpeechClient> client_;
  bool outsideWrites_ = false;
};

}  // namespace soundmenu
