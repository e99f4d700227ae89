#include "platform/terminal/terminal_speech.h"

#include <utility>

namespace soundmenu {

TerminalSpeech::TerminalSpeech(bool on) {
  if (on) client_ = std::make_unique<SpeechClient>();
}

void TerminalSpeech::frameBegins(const Frame& frame) {
  if (client_) grouping_.frameBegins(frame);
}

void TerminalSpeech::keyPressed() {
  if (client_) grouping_.keyPressed();
}

void TerminalSpeech::consoleWritten(const ConsoleWrite& write) {
  if (!client_ || outsideWrites_) return;
  for (Utterance& u : grouping_.consoleWritten(write.from, write.text))
    client_->say(std::move(u));
}

int TerminalSpeech::wakeFd() const { return client_ ? client_->wakeFd() : -1; }

std::optional<std::string> TerminalSpeech::takeStopReason() {
  if (!client_) return std::nullopt;
  return client_->takeStopReason();
}

}  // namespace soundmenu
