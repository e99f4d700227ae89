// The signals the terminal backend answers while it owns the terminal:
//  - SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT: end a running player, give
//    the terminal back (TerminalModes::restoreFromSignal) and die of the
//    signal as if we had not caught it;
//  - SIGTSTP: give the terminal back, then stop;
//  - SIGCONT and SIGWINCH: note it and wake the waits through a self-pipe,
//    so that the main flow re-applies the modes or repaints at once.
// A signal that was ignored when we started stays ignored.
#pragma once

namespace soundmenu {

class TerminalSignals {
 public:
  /// Installs the handlers; only one may exist.
  TerminalSignals();
  /// Puts the previous handlers back.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  /// Becomes readable when a signal is noted; poll it, then drain() it
  /// before taking the flags below.
  int wakeFd() const;
  void drain();
  /// True once per SIGWINCH (or SIGCONT): the size may have changed.
  bool takeResized();
  /// True once per SIGCONT: the terminal's modes must be set again.
  bool takeContinued();
};

}  // namespace soundmenu
