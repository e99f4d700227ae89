/*
 * Passes console writes through the grouping to the voice; an outside program's never reach
 * either.
 */
#include "platform/speech_output.h"

namespace soundmenu {

void SpeechOutput::consoleWritten(const ConsoleWrite& write) {
  if (outsideWrites_) return;
  for (Utterance& u : grouping_.consoleWritten(write.from, write.text)) voice_(std::move(u));
}

}  // namespace soundmenu
