/*
 * Rebuilds utterances from the log's event lines: a "say" opens one, and the next other event with
 * its id closes it. Every call reads the log from the start; one that can't be opened gives an
 * empty result.
 */
#include "tests/screenreaders/speech_log.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace soundmenu::readers {

namespace {

// The stand-in writes "\\" for a backslash and "\n" for a line break.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both characters of an escape are taken at once, so an escaped backslash followed by n stays
    // a backslash and an n.
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool SpeechLog::speaking() const {
  for (const Utterance& u : utterances)
    if (u.speaking()) return true;
  return false;
}

SpeechLog readSpeechLog(const std::filesystem::path& path) {
  SpeechLog log;
  std::map<std::string, std::size_t> byId;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // "<time> <id> <event>[ <text>]"; a line still being written has no end.
    std::istringstream fields(line);
    double time = 0;
    std::string id, event;
    if (!(fields >> time >> id >> event)) continue;
    log.lastEvent = time;
    if (event == "say") {
      std::string text;
      std::getline(fields, text);
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      // An index, since push_back may move the utterances; a reused id now means the newer one.
      byId[id] = log.utterances.size();
      log.utterances.push_back({time, 0, unescaped(text), false});
    } else if (const auto found = byId.find(id); found != byId.end()) {
      Utterance& u = log.utterances[found->second];
      // Only the first ending counts; later events for the id just move lastEvent.
      if (u.speaking()) {
        u.finish = time;
        u.cut = event == "cut";
      }
    }
  }
  return log;
}

}  // namespace soundmenu::readers
