// The program's entry: the arguments become the command line text, the
// backend (the terminal, or the Windows console) is taken over for the run
// and given back at the end. This is the one place that picks it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "app/program.h"
#include "app/version.h"
#include "platform/directory_lock.h"
#include "platform/platform.h"
#ifdef _WIN32
#include "platform/windows/windows_platform.h"
#else
#include "platform/terminal/terminal_platform.h"
#endif

namespace {

#ifdef _WIN32
using Backend = soundmenu::WindowsPlatform;
// The arguments as the wide command line gives them, in UTF-8.
std::vector<std::string> arguments(int, char**) { return soundmenu::windows::arguments(); }
#else
using Backend = soundmenu::TerminalPlatform;
std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }
#endif

constexpr std::string_view kUsage =
    "Usage: soundmenu [/n]\n"
    "       soundmenu --help | --version\n"
    "\n"
    "A full-screen menu of the sound files in the current directory. Choose\n"
    "files with Enter, then choose Play to have them played one after the\n"
    "other by an outside player; Replay plays them again; Exit ends.\n"
    "\n"
    "Keys:\n"
    "  Up, Del, Backspace     one line up\n"
    "  Down, Ins, Space       one line down\n"
    "  PgUp, PgDn             one page up, one page down\n"
    "  Left, `                to the previous initial letter\n"
    "  Right, Tab             to the next initial letter\n"
    "  Home, Esc              to the top (Exit)\n"
    "  End                    to the last file\n"
    "  \\                      back to the file chosen last\n"
    "  5 on the keypad        say the current entry again\n"
    "  F1, F2, F3             help, search, search again\n"
    "  Enter                  choose the current entry\n"
    "  other keys             type the start of a name to go to it\n"
    "Joystick: left and right go by initial letter, up and down by line;\n"
    "the bottom button chooses, the top button goes to the top.\n"
    "While the play list plays, Esc, Ctrl-C or either joystick button stops\n"
    "it; other keys typed meanwhile are thrown away.\n"
    "\n"
    "Files in the current directory:\n"
    "  all.fls       the sorted file list; any argument rebuilds it (\"/n\")\n"
    "  kelotemp.bat  the play list of the files chosen since the last Play\n"
    "  tarnevol.cfg  the player command, asked for on the first run\n"
    "  tarnevol.txt  information shown after the player is chosen\n"
    "  aha.wav, dorvix.wav  the test sounds played while choosing a player\n"
    "A \"tarnevol.cfg\" naming another player than those offered, or a\n"
    "\"kelotemp.bat\" with lines soundmenu did not write, is shown and asked\n"
    "about (y/n) before it runs; the answer is kept in\n"
    "$XDG_STATE_HOME/soundmenu (~/.local/state/soundmenu).\n"
    "To choose another player, edit the first line of \"tarnevol.cfg\", or\n"
    "delete the file and the next start asks again. \"tarnevol.cfg\" and\n"
    "\"tarnevol.txt\" may end their lines with CR LF (DOS) or LF (Linux).\n"
    "\n"
#ifdef _WIN32
    "Joystick: the first of Game Controllers.\n"
#else
    "Environment:\n"
    "  SOUNDMENU_JOYSTICK  the joystick device (default /dev/input/js0)\n"
    "  SOUNDMENU_SPEECH    1: speak the entries, prompts and help through\n"
    "                      speech-dispatcher (off by default)\n"
#endif
    "\n"
    "Exit status: 0 after Exit, 255 after a failure.\n";

constexpr std::string_view kVersion = "soundmenu " SOUNDMENU_VERSION "\n";

// The command tail as DOS would give it: the arguments joined by blanks.
std::string commandTail(const std::vector<std::string>& args) {
  std::string tail;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i > 1) tail += ' ';
    tail += args[i];
  }
  return tail;
}

// A text that does not reach standard output (a full disk, a closed pipe)
// is a failure: the caller must not take it for the help it asked for.
int print(std::string_view text, const char* what) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "soundmenu: cannot write the %s: %s\n", what, std::strerror(errno));
  return 255;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = arguments(argc, argv);
  const std::string_view first = args.size() > 1 ? std::string_view(args[1]) : "";
  if (first == "--help") return print(kUsage, "help text");
  if (first == "--version") return print(kVersion, "version");
  // Before anything is touched: a second copy in the same directory would
  // mix its play list and file list with this one's.
  const std::unique_ptr<soundmenu::DirectoryLock> lock = Backend::lockDirectory(".");
  if (!lock->held()) {
    std::fprintf(stderr, "soundmenu: %s\n", lock->refusal().c_str());
    return 255;
  }
  // Left on the terminal's own screen, to be read when the program ends.
  if (lock->unlocked())
    std::fprintf(stderr,
                 "soundmenu: this directory could not be locked, so a second copy started "
                 "here is not stopped: two at once would mix their play lists\n");
  try {
    Backend platform;
    const int status = soundmenu::runProgram(platform, commandTail(args));
    platform.restore();
    return status;
  } catch (const soundmenu::UserLeft&) {
    return 0;  // the terminal is given back; every play list line is on disk
  } catch (const std::exception& e) {
    // The platform's destructor has given the terminal back by now.
    std::fprintf(stderr, "soundmenu: %s\n", e.what());
    return 255;
  }
}
