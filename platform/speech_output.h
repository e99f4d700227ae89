// What the console path says, as utterances for a voice: each console
// write grouped into utterances (SpeechGrouping: the announced entry, which
// the frame names, apart from every other line) and handed to the voice,
// except what an outside program writes, which is never spoken. Each
// backend gives the voice (the terminal's speech client, the virtual
// backend's log of what it would say) and tells it when a key comes and
// while a program's own output may come.
#pragma once

#include <functional>
#include <utility>

#include "platform/frame.h"
#include "platform/speech_grouping.h"
#include "screen/screen.h"

namespace soundmenu {

class SpeechOutput {
 public:
  using Voice = std::function<void(Utterance)>;
  explicit SpeechOutput(Voice voice) : voice_(std::move(voice)) {}

  void frameBegins(const Frame& frame) { grouping_.frameBegins(frame); }
  /// A key reached the program: what is still being said gives way.
  void keyPressed() { grouping_.keyPressed(); }
  void consoleWritten(const ConsoleWrite& write);
  /// An outside program's output is written through the console path from
  /// now on (true), or no more (false).
  void outsideProgramWrites(bool yes) { outsideWrites_ = yes; }

 private:
  SpeechGrouping grouping_;
  Voice voice_;
  bool outsideWrites_ = false;
};

}  // namespace soundmenu
