// Pasting into the menu through a real terminal: the program runs in tmux,
// which brackets a paste only when the program has asked for it, as a
// terminal emulator does. A paste is typed as text to go to; its line end
// is never an Enter, so a paste neither chooses, plays nor ends anything.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/menu_picture.h"
#include "tests/e2e/sandbox.h"
#include "tests/harness/pty_terminal.h"

namespace soundmenu::e2e {
namespace {

namespace fs = std::filesystem;

std::string shQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

fs::path tmuxPath() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(at, end - at)) / "tmux";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return "/usr/bin/tmux";
}

// tmux with its own server and no status line, so that its 80x25 pane is
// the whole terminal the harness shows.
class Tmux {
 public:
  explicit Tmux(const fs::path& dir) : socket_(dir / "tmux.sock"), config_(dir / "tmux.conf") {
    std::ofstream(config_) << "set -g status off\n"
                           << "set -g default-terminal tmux-256color\n"
                           << "set -sg escape-time 0\n";
  }
  ~Tmux() { run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // The options of `program` changed to run it in a tmux session.
  PtyOptions around(PtyOptions program) const {
    std::vector<std::string> argv = {tmuxPath().string(), "-S", socket_.string(), "-f", config_.string(),
                                     "new-session"};
    argv.insert(argv.end(), program.argv.begin(), program.argv.end());
    program.argv = std::move(argv);
    return program;
  }
  // Pastes `text` as the user would; tmux turns its line feeds into CR.
  bool paste(const std::string& text) const {
    return run("set-buffer -b soundmenu " + shQuoted(text)) &&
           run("paste-buffer -p -b soundmenu");
  }

 private:
  bool run(const std::string& command) const {
    const std::string line =
        "tmux -S " + shQuoted(socket_.string()) + " " + command + " 2>/dev/null";
    return std::system(line.c_str()) == 0;
  }

  fs::path socket_;
  fs::path config_;
};

TEST(Paste, GoesToTypeAheadAsTextAndItsLineEndIsNoEnter) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* what;
    const char* text;
    std::string_view entry;  // where the cursor goes
  } cases[] = {
      {"a name with a blank and a line end", "zz top\n", "zz top"},
      {"a name in capitals, H last", "BACH\n", "bach"},
      {"a line end alone, on Exit", "\n", kExit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"bach.wav", "cello.wav", "zz top.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    box.addPlayer("play");
    const Tmux tmux(box.sounds().parent_path());
    PtyTerminal t(tmux.around(box.program()));
    ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
    ASSERT_TRUE(tmux.paste(c.text));
    ASSERT_TRUE(settlesOn(t, c.entry)) << describeEntry(t);
    EXPECT_FALSE(t.waitForExit(harness::kKeyActedOn)) << "the line end ended it";
    EXPECT_EQ(box.read("kelotemp.bat"), "") << "nothing chosen";
    EXPECT_EQ(box.playerLog(), "") << "nothing played";
    ASSERT_TRUE(exitsFromTheTop(t));
  }
}

// Bracketed paste is asked for while the menu runs only: a shell the user
// gets back to, on a stop or at the end, must not get a paste bracketed.
TEST(Paste, BracketingIsOffWhileStoppedAndAfterTheEnd) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  constexpr std::string_view kOn = "\x1b[?2004h", kOff = "\x1b[?2004l";
  Sandbox box;
  box.addFiles({"bach.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));
  ASSERT_NE(t.output().find(kOn), std::string::npos) << "asked for at the start";
  std::size_t from = t.output().size();
  ::kill(t.pid(), SIGTSTP);
  ASSERT_TRUE(t.waitForOutput(kOff, from)) << "undone on a stop";
  from = t.output().find(kOff, from);
  ::kill(t.pid(), SIGCONT);
  ASSERT_TRUE(t.waitForOutput(kOn, from)) << "asked for again after it";
  ASSERT_TRUE(exitsFromTheTop(t));
  EXPECT_GT(t.output().rfind(kOff), t.output().rfind(kOn)) << "undone at the end";
}

}  // namespace
}  // namespace soundmenu::e2e
