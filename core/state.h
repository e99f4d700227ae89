// The program's global state, and the Context every step works on.
#pragma once

#include <cassert>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/menu_list.h"
#include "core/steps.h"
#include "platform/platform.h"
#include "screen/colours.h"

namespace soundmenu {

// The control entries by number, and the first file's.
inline constexpr int kExitEntry = 1;
inline constexpr int kPlayEntry = 2;
inline constexpr int kReplayEntry = 3;
inline constexpr int kFirstFileEntry = 4;

inline constexpr int kMaxEntries = 4464;
inline constexpr int kBlankEntries = 23;

struct JoystickThresholds {
  int xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
};

// A press served by a button routine, waiting for the input loop.
enum class ButtonEvent { None, Button1, Button2 };

struct State {
  // Menu list, numbered from 1; see entry().
  MenuList menu;
  // For the entries whose lower-case name several lines of the file list
  // share (Song.wav, SONG.wav, song.WAV): the line as it stood, the file's
  // own name, by entry number. The play list names these files so.
  std::map<int, std::string> caseTwinNames;
  int entryCount = 0;
  int cursor = 0;
  int lastSelected = 0;

  std::string typeAhead;
  int typeAheadCount = 0;
  int savedCursor = 0;
  std::string searchText;

  // True: the redraw also writes the cursor entry through the console path.
  bool announce = false;
  ButtonEvent buttonEvent = ButtonEvent::None;
  // Set by the load and by Play and Replay: the coming redraw's hand-over
  // turns both button traps on, whatever a button routine did meanwhile.
  bool armTrapsAtHandOver = false;
  JoystickThresholds thresholds;

  Colours colours;
  std::string commandLine;
  std::string playerCommand;

  // "kelotemp.bat" while it is open for writing; null when it is closed.
  std::unique_ptr<WriteStream> batch;

  RecoveryPoint armed = RecoveryPoint::None;
  // The failure that the file list recovery point took, but for the
  // start-up's check for a missing file list: the report of a failure that
  // ends the program names it first, as what went wrong to begin with.
  std::string recoveredFailure;
  int exitStatus = 0;

  // The entry whose choice could not be written to the play list: the next
  // load puts the cursor back on it, so that the next Enter tries again
  // instead of ending the program. Empty otherwise.
  std::string cursorEntryAfterLoad;

  std::string_view entry(int i) const {
    assert(i >= 1 && i <= menu.size() && "entry out of range");
    return menu[i];
  }

  // The name a play list line gives the file of entry `i`: the entry, or
  // the file's own name where the entry alone would not tell it from its
  // case twins.
  std::string_view playListName(int i) const {
    const auto twin = caseTwinNames.find(i);
    return twin != caseTwinNames.end() ? std::string_view(twin->second) : entry(i);
  }
};

// What every step works on.
struct Context {
  Platform& platform;
  State state;

  Screen& screen() { return platform.screen(); }
};

}  // namespace soundmenu
