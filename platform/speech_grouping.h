// What the speech service is asked to say, worked out from the console path
// alone: the console path already carries exactly the texts meant to be
// heard, and screen-path writes (quiet moves, erasing) are never spoken.
//
// Each line of a console write is one utterance, its blanks at either end
// dropped; a line of blanks says nothing. The one write that is not read as
// a line is the announced menu entry, which the menu's frame names (its
// place and text, frame.h): the console write the frame begins at the
// entry's field. Its utterance is the entry's text alone, a Name, which the
// next name cuts short, so that fast moves never queue behind the speech;
// everything else is a Message, spoken to its end unless a key comes.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame.h"
#include "screen/screen.h"

namespace soundmenu {

struct Utterance {
  enum class Kind {
    Name,     // the announced entry: gives way to the next name
    Message,  // a prompt, a message, a line of help, set-up or report
  };
  Kind kind = Kind::Message;
  std::string text;
  // A key came since the last utterance: what is still being said is
  // silenced first.
  bool afterKey = false;
  bool operator==(const Utterance&) const = default;
};

// Said for an announced blank entry, which has no name to say.
inline constexpr std::string_view kBlankEntryWord = "blank";

class SpeechGrouping {
 public:
  // A console-path write; `from` is the hardware cursor before it.
  std::vector<Utterance> consoleWritten(Position from, std::string_view text);
  // A key reached the program (read or not yet).
  void keyPressed() { keySinceLast_ = true; }
  // The menu begins a frame; when its entry is announced, the console
  // write that starts at the entry's field is the entry.
  void frameBegins(const Frame& frame);

 private:
  void add(std::vector<Utterance>& out, Utterance::Kind kind, std::string text);
  bool isAnnouncement(Position from, std::string_view text) const;

  bool keySinceLast_ = false;
  std::optional<FrameEntry> announced_;
};

// Adds `u` to the utterances still waiting to be sent, dropping those it
// makes pointless: after a key everything before it, and for a name the
// names before it, which it would cut short at once anyway. A dropped
// utterance's key goes on to the next one that stays, so that what was
// sent before the key is still silenced, and nothing after it. Beyond
// `most` waiting, the oldest goes.
void enqueueUtterance(std::deque<Utterance>& waiting, Utterance u, std::size_t most);

}  // namespace soundmenu
