// What the synthesizer stand-in (synthesizer.py) was asked to say, read
// back from its log: one utterance per "say" line, with how it ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace soundmenu::readers {

struct Utterance {
  double start = 0;   // seconds since the epoch
  double finish = 0;  // when it ended or was cut; 0 while it is spoken
  std::string text;
  bool cut = false;   // stopped before its end
  bool speaking() const { return finish == 0; }
};

struct SpeechLog {
  std::vector<Utterance> utterances;  // in the order they began
  double lastEvent = 0;               // 0: nothing said yet
  bool speaking() const;
};

SpeechLog readSpeechLog(const std::filesystem::path& path);

}  // namespace soundmenu::readers
