// The program in GNOME Terminal, read by BRLTTY (its AT-SPI screen driver)
// onto its virtual braille display, which this class plays: it connects to
// the driver's socket, says how many cells it has, and reads the line after
// every change ("Visual" gives the text, "Braille" the dots of each cell;
// with the en-nabcc table no printable character has dot 8, so the cell
// with dots 7 and 8 is the cursor's). BRLTTY keeps its own configuration,
// preferences and state in the desktop's directory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/sandbox.h"
#include "tests/screenreaders/desktop.h"
#include "tests/screenreaders/program_watch.h"

namespace soundmenu::readers {

struct BrailleLine {
  std::string text;  // what the cells show, one character a cell
  int cursor = -1;   // the cursor's cell from 0, -1 when it is not shown
  std::string describe() const;
};

class BrailleSession {
 public:
  // Starts the program of `box` and waits until it has settled.
  BrailleSession(const e2e::Sandbox& box, int cells);
  ~BrailleSession();
  BrailleSession(const BrailleSession&) = delete;
  BrailleSession& operator=(const BrailleSession&) = delete;

  // Presses the X keys and returns the line once the program waits for
  // input and the line has stayed as it is for half a second with `done`
  // holding, or for five seconds without (a busy machine's BRLTTY may
  // follow late).
  BrailleLine press(const std::string& keys,
                    const std::function<bool(const BrailleLine&)>& done = {});
  // The line once it has settled as press() has it, without a key.
  BrailleLine settle(const std::function<bool(const BrailleLine&)>& done = {});
  // Home, then Enter on Exit: true once the program has ended.
  bool quits();

 private:
  void pump();

  std::unique_ptr<Desktop> desktop_;
  ProgramWatch program_;
  int socket_ = -1;
  std::string unread_;
  BrailleLine line_;
  double changed_ = 0;
};

}  // namespace soundmenu::readers
