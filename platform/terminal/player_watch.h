// What the terminal backend does while an outside program runs: Ctrl-C,
// Esc or a press of either joystick button stops the play list; other keys
// are not kept, since typed while a player runs they would act on the menu
// that comes back (an Enter there is Exit). Its output is shown as it
// comes, not spoken; after a while without any, one line says how to stop
// it (PlayingNotice), taken back when the line has run; a resize repaints
// at once.
#pragma once

#include <functional>

#include "platform/playing_notice.h"
#include "platform/terminal/key_intake.h"
#include "platform/terminal/posix_interpreter.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_joystick.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_speech.h"
#include "screen/screen.h"

namespace soundmenu {

class PlayerWatch : public ProcessWatch {
 public:
  struct Inputs {
    TerminalChannel& terminal;
    KeyIntake& keys;
    TerminalJoystick& joystick;
    TerminalSignals& signals;
    TerminalSpeech& speech;
  };
  /// `present` shows what the model holds now.
  PlayerWatch(Inputs inputs, Screen& screen, std::function<void()> present)
      : in_(inputs), screen_(screen), present_(std::move(present)) {}

  /// A command line begins: the joystick's presses from now on stop it.
  void lineBegins();
  /// It has ended: the line about how to stop it goes with it.
  void lineEnded() { playing_.takeBack(screen_); }

  int inputFd() override;
  int joystickFd() override { return in_.joystick.fd(); }
  long msUntilInputDue() override { return in_.keys.msUntilTimeout(); }
  bool inputReady() override;
  void outputShown() override { present_(); }
  void programWrites(bool yes) override { in_.speech.outsideProgramWrites(yes); }
  void programQuiet() override;
  void programEnded() override;
  int wakeFd() override { return in_.signals.wakeFd(); }
  void wakeReady() override;

 private:
  // Reads what the terminal has sent: true when it holds Ctrl-C or Esc.
  bool stopTyped();

  Inputs in_;
  Screen& screen_;
  std::function<void()> present_;
  PlayingNotice playing_;  // how to stop a program that shows nothing
};

}  // namespace soundmenu
