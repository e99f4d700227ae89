// How a redraw's frame leaves the terminal: the planner (FramePlanner)
// orders what the model shows into parts, the renderer makes each part's
// bytes when it is planned, and the pacer lets them fall due, each its gap
// after the one before. A part that sends nothing waits for nothing: its
// gap goes on to the next.
#pragma once

#include <string>
#include <string_view>

#include "platform/frame.h"
#include "platform/frame_pacer.h"
#include "platform/frame_plan.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_renderer.h"
#include "screen/screen.h"

namespace soundmenu {

class PacedFrames {
 public:
  PacedFrames(TerminalRenderer& renderer, TerminalChannel& terminal)
      : renderer_(renderer), terminal_(terminal) {}

  void frameBegins(const Frame& frame) { planner_.frameBegins(frame); }
  void consoleWritten(const ConsoleWrite& write) { planner_.consoleWritten(write); }
  /// A key the program was handed: the frames after it are planned for it.
  void keyRead(std::string_view key) { planner_.keyRead(key); }
  /// The renderer has shown all that `screen` holds.
  void shownAll(const Screen& screen) { planner_.shownAll(screen); }

  /// Plans what `screen` shows now and renders it, to leave part by part.
  void queue(const Screen& screen);
  bool empty() const { return pacer_.empty(); }
  /// Sends the parts due (all of them when `all`).
  void sendDue(bool all);
  /// Milliseconds until the next part falls due; -1 when none waits.
  long msUntilNext() const;

 private:
  // A part of the plan as the renderer made it, those that send nothing
  // left out.
  struct RenderedPart {
    int gapMs;
    std::string bytes;
  };

  TerminalRenderer& renderer_;
  TerminalChannel& terminal_;
  FramePlanner planner_;
  Pacer<RenderedPart> pacer_;
};

}  // namespace soundmenu
