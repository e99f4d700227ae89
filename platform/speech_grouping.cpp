/*
 * Sorts console writes into names and messages to be spoken, and bounds the queue they wait in.
 * frameBegins() sets the entry a write may announce, consoleWritten() uses it up, and
 * enqueueUtterance() decides what a new utterance pushes out. The mark of a key press is passed on
 * when the utterance bearing it is dropped.
 */
#include "platform/speech_grouping.h"

#include "text/control.h"
#include "text/utf8.h"

namespace soundmenu {

namespace {

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// The text as the service must get it: valid UTF-8, control characters
// (which the screen shows as '?') as blanks, no blanks at either end.
std::string speakable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t ch = decodeUtf8(text, i);
    appendUtf8(out, isControlCharacter(ch) ? U' ' : ch);
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

void SpeechGrouping::frameBegins(const Frame& frame) {
  if (frame.entry.announced)
    announced_ = frame.entry;
  else
    announced_.reset();
}

// Place and the lack of a line break decide; the text itself is not compared with the entry's.
bool SpeechGrouping::isAnnouncement(Position from, std::string_view text) const {
  if (!announced_ || from != Position{announced_->row, announced_->fieldColumn})
    return false;
  for (const char c : text)
    if (isLineBreak(c)) return false;
  return true;
}

void SpeechGrouping::add(std::vector<Utterance>& out, Utterance::Kind kind,
                         std::string text) {
  out.push_back({kind, std::move(text), keySinceLast_});
  // Of several lines in one write, only the first can carry the mark, so the later ones do not
  // clear it from the queue.
  keySinceLast_ = false;
}

std::vector<Utterance> SpeechGrouping::consoleWritten(Position from,
                                                      std::string_view text) {
  std::vector<Utterance> out;
  if (isAnnouncement(from, text)) {
    std::string name = speakable(announced_->text);
    // One frame gives at most one name: a second write at the same place becomes a message.
    announced_.reset();
    add(out, Utterance::Kind::Name,
        name.empty() ? std::string(kBlankEntryWord) : std::move(name));
    return out;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !isLineBreak(text[end])) ++end;
    std::string line = speakable(text.substr(start, end - start));
    if (!line.empty()) add(out, Utterance::Kind::Message, std::move(line));
    start = end + 1;
  }
  return out;
}

void enqueueUtterance(std::deque<Utterance>& waiting, Utterance u, std::size_t most) {
  if (u.afterKey) {
    waiting.clear();
  } else if (u.kind == Utterance::Kind::Name) {
    // A dropped name's key goes to the next utterance that stays.
    bool key = false;
    // Messages keep their order while older names go: a name with the key and a message, then a
    // new name, become the message with the key and the new name.
    std::deque<Utterance> kept;
    for (Utterance& w : waiting) {
      if (w.kind == Utterance::Kind::Name) {
        key = key || w.afterKey;
        continue;
      }
      w.afterKey = w.afterKey || key;
      key = false;
      kept.push_back(std::move(w));
    }
    u.afterKey = key;
    waiting = std::move(kept);
  }
  // With `most` at 0 the queue is emptied and the new utterance still goes in.
  while (!waiting.empty() && waiting.size() >= most) {
    const bool key = waiting.front().afterKey;
    waiting.pop_front();
    if (key) (waiting.empty() ? u : waiting.front()).afterKey = true;
  }
  waiting.push_back(std::move(u));
}

}  // namespace soundmenu
