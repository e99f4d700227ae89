// The program under a real screen reader, in a pseudo-terminal.
//
// The reader runs in an 80x25 pseudo-terminal seen through a terminal
// emulator (it passes the program's output on unchanged, so the picture is
// the program's); it starts the program, through a small launcher, in a
// pseudo-terminal of its own with TERM=linux. Its speech goes to the
// stand-in synthesizer (synthesizer.py), which logs every utterance.
// Keys are the bytes a Linux console sends.
//
// Orca reads GNOME Terminal on a private headless desktop (desktop.h)
// instead, through AT-SPI, and speaks through a speech-dispatcher of its own
// whose generic module runs the same synthesizer; its keys are X keys, the
// ones a user presses for those bytes, and it has no picture of its own here.
// The program starts there on Enter, as from a shell's prompt, once Orca
// follows the terminal.
//
// Readers at their stock settings, but for what running headless needs:
// fenrir with its pty screen and keyboard drivers and its generic speech
// command, no sound icons and no remote socket; yasr with its emacspeak
// server synthesizer; Orca with its braille off (no display is there) and
// GNOME Terminal's F1 left to the program.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"
#include "tests/screenreaders/desktop.h"
#include "tests/screenreaders/hearing.h"
#include "tests/screenreaders/program_watch.h"

namespace soundmenu::readers {

enum class Reader { Fenrir, Yasr, Orca };

std::string readerName(Reader reader);

// A case that a reader is known to get wrong is skipped for it, unless
// SOUNDMENU_READERS_MEASURE=1 asks for every case to run, as the figures
// of the README are measured.
bool skipsKnownFaults();

// The bytes a Linux console sends (TERM=linux).
namespace console {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[1~";
inline constexpr std::string_view kEnd = "\x1b[4~";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kKeypad5 = "\x1b[G";
inline constexpr std::string_view kF1 = "\x1b[[A";
inline constexpr std::string_view kF2 = "\x1b[[B";
inline constexpr std::string_view kF3 = "\x1b[[C";
}  // namespace console

class ScreenReaderSession {
 public:
  // Starts `reader` around the program of `box` (started with `arguments`,
  // the variables of `environment` added) and waits until it has settled:
  // heardAtStart() then holds what was said.
  // fenrir and yasr run on a terminal of `rows` rows.
  ScreenReaderSession(Reader reader, const e2e::Sandbox& box,
                      std::vector<std::pair<std::string, std::string>> environment = {},
                      std::vector<std::string> arguments = {}, int rows = 25);
  ~ScreenReaderSession();
  ScreenReaderSession(const ScreenReaderSession&) = delete;
  ScreenReaderSession& operator=(const ScreenReaderSession&) = delete;

  const Heard& heardAtStart() const { return heardAtStart_; }

  // Types `bytes` and returns what is said from then until the program
  // waits for input again and the synthesizer has been quiet a while.
  // A lone Esc reaches the program past fenrir, which takes it to silence
  // speech, through fenrir's bypass key (Alt+colon) first.
  Heard press(std::string_view bytes);
  // Runs `act` (a joystick event, say) and listens as press() does.
  template <typename Act>
  Heard after(Act&& act) {
    const double from = now();
    act();
    return listen(from);
  }

  // The picture the reader passed on; none under Orca.
  harness::PtyTerminal* picture() { return terminal_.get(); }
  // Home, then Enter on Exit without listening: true once the program and
  // the reader's terminal have ended.
  ::testing::AssertionResult quits();
  Reader reader() const { return reader_; }

  static double now();

 private:
  Heard listen(double from);
  // Polls `done` (pumping the terminal's output, if there is one) until it
  // holds or the deadline passes.
  bool waitFor(const std::function<bool()>& done);
  void send(std::string_view bytes);
  std::string describePicture();
  bool watchProgram(const std::filesystem::path& pidFile);

  Reader reader_;
  std::filesystem::path log_;
  std::unique_ptr<harness::PtyTerminal> terminal_;
  std::unique_ptr<Desktop> desktop_;
  ProgramWatch program_;
  Heard heardAtStart_;
};

}  // namespace soundmenu::readers
