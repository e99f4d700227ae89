// The play list is checked as the interpreter will read it: its data ends
// at the first Ctrl-Z, lines end at LF with or without a CR before it.
// Each line must be, byte for byte, "@echo off" or a play list line the
// select action would write for a file of the menu; the hash covers every
// byte of the file, so that no change to it keeps an answer given before.
#include "playback/trust.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/text_data.h"
#include "playback/key_wait.h"
#include "playback/play_list.h"
#include "playback/playback.h"
#include "playback/sha256.h"
#include "screen/notice.h"
#include "text/control.h"
#include "text/width.h"

namespace soundmenu {

namespace {

// What of a line longer than any the program could write is kept, to be
// shown.
constexpr std::size_t kShownOfALongLine = 512;
constexpr int kQuestionRow = 8;
constexpr int kQuestionRows = 5;
constexpr int kRowWidth = kColumns - 1;

// The lines the select action can write with this player command.
class OwnLines {
 public:
  explicit OwnLines(const State& s) : command_(s.playerCommand) {
    std::size_t longestName = 0;
    for (int i = kFirstFileEntry; i <= s.entryCount; ++i) {
      names_.insert(s.playListName(i));
      longestName = std::max(longestName, s.playListName(i).size());
    }
    longest_ = playListLine(command_, std::string(longestName, 'x')).size() + 2;  // quotes
  }
  // The longest line the select action can write here.
  std::size_t longest() const { return longest_; }
  bool holds(std::string_view line) const {
    if (line == "@echo off") return true;
    const std::string_view head = command_;
    constexpr std::string_view tail = " > nul";
    if (line.size() < head.size() + 1 + tail.size() || !line.starts_with(head) ||
        line[head.size()] != ' ' || !line.ends_with(tail))
      return false;
    std::string_view name = line.substr(head.size() + 1);
    name.remove_suffix(tail.size());
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    return names_.contains(name) && playListLine(command_, name) == line;
  }

 private:
  std::string_view command_;
  std::unordered_set<std::string_view> names_;
  std::size_t longest_ = 0;
};

struct PlayListCheck {
  bool readable = true;
  bool ours = true;
  std::string firstForeign;  // cut to kShownOfALongLine
  std::string hash;
};

// Takes lines from the chunks it is given and checks each.
class LineCheck {
 public:
  LineCheck(const OwnLines& own, PlayListCheck& result) : own_(own), result_(result) {}

  void add(std::string_view bytes) {
    if (ended_) return;
    const std::string_view data = textDataOf(bytes);
    for (const char c : data) {
      if (!result_.ours) return;
      if (c == '\n') {
        finish();
      } else if (line_.size() <= own_.longest()) {
        line_ += c;
      }
    }
    if (data.size() < bytes.size()) {  // a Ctrl-Z ends the data
      if (!line_.empty()) finish();
      ended_ = true;
    }
  }

  void finish() {
    if (!result_.ours) return;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    const bool cut = line_.size() > own_.longest();
    if (cut || !own_.holds(line_)) {
      result_.ours = false;
      result_.firstForeign = line_.substr(0, kShownOfALongLine);
    }
    line_.clear();
  }

  bool pending() const { return !line_.empty(); }

 private:
  const OwnLines& own_;
  PlayListCheck& result_;
  std::string line_;
  bool ended_ = false;
};

PlayListCheck checkPlayList(Context& ctx) {
  PlayListCheck result;
  const OwnLines own(ctx.state);
  LineCheck lines(own, result);
  Sha256 hash;
  hash.add("kelotemp.bat\n");
  // A play list that cannot be opened or read runs nothing: the
  // interpreter says that it cannot, as it always has.
  try {
    const std::unique_ptr<ReadStream> file = ctx.platform.openRead(kBatchName);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const std::size_t n = file->read(buffer.data(), buffer.size());
      if (n == 0) break;
      const std::string_view chunk(buffer.data(), n);
      hash.add(chunk);
      lines.add(chunk);
    }
  } catch (const OperationFailed&) {
    result.readable = false;
    return result;
  }
  if (lines.pending()) lines.finish();
  result.hash = hash.hex();
  return result;
}

// `text` in rows of at most kRowWidth cells, at most `most` of them; the
// last ends in "..." when more was left.
std::vector<std::string> wrapped(std::string_view text, int most) {
  std::vector<std::string> rows;
  const std::string shown = printableText(text);
  std::string_view rest = shown;
  while (static_cast<int>(rows.size()) < most) {
    int cells = 0;
    const std::string_view row = firstCells(rest, kRowWidth, cells);
    rows.emplace_back(row);
    rest.remove_prefix(row.size());
    if (rest.empty()) return rows;
  }
  int cells = 0;
  rows.back() = std::string(firstCells(rows.back(), kRowWidth - 3, cells)) + "...";
  return rows;
}

void wipeQuestion(Screen& screen) {
  for (int row = kQuestionRow; row < kQuestionRow + kQuestionRows; ++row) {
    screen.placeCursor(row, 1);
    screen.writeScreen(std::string(kRowWidth, ' '));
  }
}

void showQuestion(Screen& screen, const std::vector<std::string>& rows) {
  wipeQuestion(screen);
  int row = kQuestionRow;
  for (const std::string& text : rows) {
    screen.placeCursor(row++, 1);
    screen.writeConsole(text);
  }
}

// y or n, asked again after any other key; Esc is a no.
bool askYesNo(Context& ctx, const std::vector<std::string>& rows) {
  for (;;) {
    showQuestion(ctx.screen(), rows);
    const WaitedKey answer = keyWait(ctx);
    if (answer.key == "y" || answer.key == "n" || answer.code == kEscapeCode) {
      wipeQuestion(ctx.screen());
      return answer.key == "y";
    }
  }
}

// The answer kept for `hash`, or the user's, which is then kept.
bool answerFor(Context& ctx, const std::string& hash, const std::vector<std::string>& question) {
  if (const std::optional<bool> kept = ctx.platform.trustAnswer(hash)) return *kept;
  const bool yes = askYesNo(ctx, question);
  ctx.platform.rememberTrust(hash, yes);
  return yes;
}

}  // namespace

bool playListMayRun(Context& ctx) {
  const PlayListCheck check = checkPlayList(ctx);
  if (!check.readable || check.ours) return true;
  std::vector<std::string> question = {
      "kelotemp.bat here holds lines soundmenu did not write; the first:"};
  for (std::string& row : wrapped(check.firstForeign, 2)) question.push_back(std::move(row));
  question.emplace_back("run it? y/n");
  return answerFor(ctx, check.hash, question);
}

std::string playerCommandHash(std::string_view command) {
  Sha256 hash;
  hash.add("tarnevol.cfg\n");
  hash.add(command);
  return hash.hex();
}

bool playerCommandMayRun(Context& ctx) {
  const std::string& command = ctx.state.playerCommand;
  // An empty command names no program of the file's own.
  if (command.empty()) return true;
  for (const std::string_view offered : kPlayerTable)
    if (command == offered) return true;
  const std::string whole = "tarnevol.cfg names the player " + command + "; use it? y/n";
  std::vector<std::string> question;
  if (textCells(printableText(whole)) <= kRowWidth) {
    question.push_back(printableText(whole));
  } else {
    question.emplace_back("tarnevol.cfg names the player");
    for (std::string& row : wrapped(command, 3)) question.push_back(std::move(row));
    question.emplace_back("use it? y/n");
  }
  return answerFor(ctx, playerCommandHash(command), question);
}

}  // namespace soundmenu
