// The real terminal backend in a pseudo-terminal: a child process takes the
// terminal over with TerminalPlatform and draws; the parent reads what the
// terminal shows through libvterm and checks the terminal's settings on the
// pseudo-terminal's other side.
#include "platform/terminal/terminal_platform.h"

#include <gtest/gtest.h>

#ifdef SOUNDMENU_HAVE_VTERM

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "screen/colours.h"
#include "screen/header.h"
#include "tests/support/vterm_view.h"

namespace soundmenu {
namespace {

using testing::ShownStyle;
using testing::VtermView;
using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a busy two-core machine.
constexpr auto kDeadline = std::chrono::seconds(20);

// A child running `body` on a new pseudo-terminal of 80x25 (xterm-256color);
// the parent keeps the terminal's other side open to read its settings.
class PtyChild {
 public:
  explicit PtyChild(const std::function<void()>& body) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
      throw std::runtime_error("openpty failed");
    pid_ = fork();
    if (pid_ == 0) {
      ::close(master_);
      login_tty(dup(slave_));
      setenv("TERM", "xterm-256color", 1);
      setenv("SOUNDMENU_JOYSTICK", "/nonexistent/js0", 1);
      body();
      _exit(0);
    }
  }
  ~PtyChild() {
    if (status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
  }

  void send(std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  void resize(int rows, int columns) {
    view.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  termios settings() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  void setSettings(const termios& t) { tcsetattr(slave_, TCSANOW, &t); }

  // Reads the child's output until `done` holds or the deadline passes.
  bool waitFor(const std::function<bool(const VtermView&)>& done) {
    const auto end = Clock::now() + kDeadline;
    while (!done(view)) {
      if (Clock::now() >= end) return false;
      pump(50);
    }
    return true;
  }
  // The exit status, or 128 + the signal that ended the child.
  int waitForExit() {
    const auto end = Clock::now() + kDeadline;
    while (status_ < 0 && Clock::now() < end) {
      pump(50);
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_)
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    while (pump(0)) {
    }
    return status_;
  }
  pid_t pid() const { return pid_; }

  VtermView view;

 private:
  bool pump(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    view.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
};

void writeAt(Screen& screen, int row, int column, std::string_view text) {
  screen.placeCursor(row, column);
  screen.writeScreen(text);
}

// The start-up header and two colours, then keys until "q": each key is
// shown on row 3 ("ctrl-c" for byte 3), and it is written into the model
// whatever the terminal's size, so that none is lost.
void drawAndEchoKeys(TerminalPlatform& p, bool reportOnExit = false) {
  Screen& s = p.screen();
  const Colours colours = coloursFromAttribute(s.attributeAt(1, 1));
  s.setColour(15, 1);
  writeAt(s, 5, 1, "blue");
  s.setColour(14, 4);
  writeAt(s, 6, 1, "red");
  drawHeader(s, colours, HeaderForm::StartUp);
  for (;;) {
    const std::string key = p.readKey();
    if (key.empty()) {
      p.waitForInput();
      continue;
    }
    if (key == "q") break;
    writeAt(s, 3, 1, key == "\x03" ? "ctrl-c" : "key " + key);
    s.placeCursor(2, 10);
  }
  if (reportOnExit) p.reportFailure("soundmenu: cannot open all.fls");
}

void runBackend() {
  TerminalPlatform p;
  drawAndEchoKeys(p);
  p.restore();
}

// The whole picture is out once the cursor shows where the header left it.
bool showsPicture(const VtermView& v) {
  return v.text(1, 10, 9) == "File List" && v.text(6, 1, 3) == "red" &&
         v.cursorVisible() && v.cursor() == std::make_pair(2, 10);
}

TEST(TerminalPlatformPty, DrawsTheHeaderAndColoursThenGivesTheTerminalBack) {
  PtyChild child(runBackend);
  ASSERT_TRUE(child.waitFor(showsPicture)) << child.view.dump();
  const VtermView& v = child.view;
  EXPECT_TRUE(v.alternateScreen());
  EXPECT_EQ(v.style(1, 10), (ShownStyle{-1, -1, false, true, true}));
  EXPECT_EQ(v.style(1, 9), ShownStyle{});
  EXPECT_EQ(v.style(5, 1), (ShownStyle{15, 4, false, false, false}));
  EXPECT_EQ(v.style(6, 1), (ShownStyle{11, 1, false, false, false}));
  EXPECT_EQ(v.cursor(), std::make_pair(2, 10));
  EXPECT_TRUE(v.cursorVisible());

  child.send("q");
  EXPECT_EQ(child.waitForExit(), 0);
  EXPECT_FALSE(v.alternateScreen());
  EXPECT_TRUE(v.cursorVisible());
}

void expectSameSettings(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(a.c_cc[i], b.c_cc[i]) << "c_cc " << i;
}

TEST(TerminalPlatformPty, RawInputWhileRunningAndTheSettingsRestoredAfter) {
  PtyChild child(runBackend);
  const termios before = child.settings();
  ASSERT_TRUE(child.waitFor(showsPicture)) << child.view.dump();
  const termios during = child.settings();
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);

  child.send("\x03");
  EXPECT_TRUE(child.waitFor([](const VtermView& v) {
    return v.text(3, 1, 6) == "ctrl-c";
  })) << "Ctrl-C arrives as a key\n" << child.view.dump();

  child.send("q");
  EXPECT_EQ(child.waitForExit(), 0);
  expectSameSettings(child.settings(), before);
}

TEST(TerminalPlatformPty, DyingOfASignalGivesTheTerminalBack) {
  PtyChild child(runBackend);
  const termios before = child.settings();
  ASSERT_TRUE(child.waitFor(showsPicture)) << child.view.dump();
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.waitForExit(), 128 + SIGTERM);
  expectSameSettings(child.settings(), before);
  EXPECT_FALSE(child.view.alternateScreen());
  EXPECT_TRUE(child.view.cursorVisible());
}

TEST(TerminalPlatformPty, ContinuedAfterAStopSetsTheModesAgainAndRepaints) {
  PtyChild child(runBackend);
  const termios before = child.settings();
  ASSERT_TRUE(child.waitFor(showsPicture)) << child.view.dump();
  kill(child.pid(), SIGSTOP);
  // Meanwhile a shell has had the terminal: its settings, a cleared screen.
  child.setSettings(before);
  child.view.feed("\x1b[H\x1b[2J");
  kill(child.pid(), SIGCONT);
  EXPECT_TRUE(child.waitFor(showsPicture)) << child.view.dump();
  EXPECT_EQ(child.settings().c_lflag & (ICANON | ECHO | ISIG), 0u);
  child.send("q");
  EXPECT_EQ(child.waitForExit(), 0);
}

TEST(TerminalPlatformPty, SmallTerminalShowsTheNoticeAndLosesNoKey) {
  PtyChild child(runBackend);
  ASSERT_TRUE(child.waitFor(showsPicture)) << child.view.dump();

  child.resize(20, 60);
  ASSERT_TRUE(child.waitFor([](const VtermView& v) {
    return v.rowText(1).starts_with(
        "soundmenu needs at least 80x25 (this terminal is 60x20)");
  })) << child.view.dump();
  child.send("x");

  child.resize(25, 80);
  EXPECT_TRUE(child.waitFor([](const VtermView& v) {
    return showsPicture(v) && v.text(3, 1, 5) == "key x";
  })) << child.view.dump();
  EXPECT_EQ(child.view.cursor(), std::make_pair(2, 10));
  child.send("q");
  EXPECT_EQ(child.waitForExit(), 0);
}

// The pacing pause reads the clock between waits for the next tick: each
// wait must last until the reading has moved on.
TEST(TerminalPlatformPty, WaitForTickLastsUntilTheClockMovesOn) {
  PtyChild child([] {
    TerminalPlatform p;
    for (int i = 0; i < 30; ++i) {
      const float before = p.clock();
      p.waitForTick();
      const float after = p.clock();
      if (after == before || before < 0 || after >= 86400) _exit(1);
    }
  });
  EXPECT_EQ(child.waitForExit(), 0);
}

TEST(TerminalPlatformPty, FailureReportStaysOnTheNormalScreen) {
  PtyChild child([] {
    TerminalPlatform p;
    drawAndEchoKeys(p, true);
    p.restore();
  });
  ASSERT_TRUE(child.waitFor(showsPicture)) << child.view.dump();
  child.send("q");
  EXPECT_EQ(child.waitForExit(), 0);
  EXPECT_FALSE(child.view.alternateScreen());
  EXPECT_NE(child.view.dump().find("soundmenu: cannot open all.fls"),
            std::string::npos)
      << child.view.dump();
}

}  // namespace
}  // namespace soundmenu

#endif  // SOUNDMENU_HAVE_VTERM
