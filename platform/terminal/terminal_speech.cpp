/*
 * Passes frame, key and console events to the speech output while speech is on; the speech client
 * supplies the wake descriptor and the stop reason. Both members are set together or not at all.
 */
#include "platform/terminal/terminal_speech.h"

#include <utility>

namespace soundmenu {

TerminalSpeech::TerminalSpeech(bool on) {
  if (!on) return;
  client_ = std::make_unique<SpeechClient>();
  // The lambda keeps a bare pointer, so the client must outlive output_: client_ is declared first
  // and therefore destroyed last.
  output_.emplace([client = client_.get()](Utterance u) { client->say(std::move(u)); });
}

void TerminalSpeech::frameBegins(const Frame& frame) {
  if (output_) output_->frameBegins(frame);
}

void TerminalSpeech::keyPressed() {
  if (output_) output_->keyPressed();
}

void TerminalSpeech::consoleWritten(const ConsoleWrite& write) {
  if (output_) output_->consoleWritten(write);
}

void TerminalSpeech::outsideProgramWrites(bool yes) {
  if (output_) output_->outsideProgramWrites(yes);
}

int TerminalSpeech::wakeFd() const { return client_ ? client_->wakeFd() : -1; }

std::optional<std::string> TerminalSpeech::takeStopReason() {
  if (!client_) return std::nullopt;
  return client_->takeStopReason();
}

}  // namespace soundmenu
