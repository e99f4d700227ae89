// Joystick A as the Linux joystick device (/dev/input/js0 by default). Axis
// readings are scaled from -32767..32767 to 0..255.
//
// The device may come and go while the program runs:
//  - absent: reads as no joystick (the rest position, no press caught);
//  - gone (unplugged, or the end of a pipe): reads as at rest, which is the
//    position the last calibration took, with its buttons released, so that
//    a joystick pulled out while pushed does not go on moving the menu;
//  - plugged in later, or back: picked up through a watch on its directory
//    (no polling). The program's thresholds were computed from the old rest
//    position, which may be 0 (no joystick at the start), so the new
//    device's readings cannot simply be re-centred onto them. Instead it
//    reads as the old rest position until the program has taken the arrival
//    (takeArrival) and calibrated again, which takes its first state as the
//    rest;
//  - no joystick at all: a character device that does not answer the
//    joystick driver's questions (/dev/urandom, a terminal) is dropped at
//    once, and a pipe or a file (of zeros, say) once it has given a number
//    of records without a single joystick event, either with one notice.
//
// Each pump reads a bounded number of bytes, so a device that floods costs
// bounded memory and time and the keyboard is still served.
//
// Events carry the device's millisecond clock; within one pump they are
// placed on the caller's clock by their distance from the newest, which is
// taken to be `now`, so a short press read together with its release still
// falls across the ticks it spanned.
#pragma once

#include <cstdint>
#include <string>

#include "platform/button_traps.h"
#include "platform/joystick_decoder.h"

namespace soundmenu {

class JoystickDevice {
 public:
  /// Records a device may give before its first joystick event; one that
  /// gives more is no joystick.
  static constexpr std::size_t kRecordsBeforeAnyEvent = 64;
  /// Bytes one pump reads at most: more than a real device buffers.
  static constexpr std::size_t kBytesPerPump = 4 * 64 * JoystickDecoder::kEventSize;

  explicit JoystickDevice(std::string path);
  ~JoystickDevice();
  JoystickDevice(const JoystickDevice&) = delete;
  JoystickDevice& operator=(const JoystickDevice&) = delete;

  /// The device's descriptor to poll, -1 when there is none.
  int fd() const { return fd_; }
  /// The watch on the device's directory to poll, -1 when there is none.
  int watchFd() const { return watch_; }
  /// Reads what waits on the watch and the device (never blocks); `now` in
  /// seconds, monotonic.
  void pump(double now);
  /// The reading of axis 0 or 1, 0..255.
  int axis(int index) const;
  ButtonTraps& traps() { return traps_; }
  const ButtonTraps& traps() const { return traps_; }
  /// Button presses the device has given since it was made.
  std::uint64_t presses() const { return presses_; }
  /// Buttons down now read as let go until they are let go and pressed
  /// again: a press that has done its work is not caught again.
  void forgetHeldButtons(double now);

  /// The calibration took these readings as the rest position.
  void restsAt(int x, int y);
  /// True once after a device opened since a calibration has given its
  /// first state; from then on its axes read as it gives them.
  bool takeArrival();
  bool arrivalPending() const { return arrival_; }
  /// The line to show, once, about a device dropped as no joystick; empty
  /// when there is none. Taking it empties it.
  std::string takeNotice();

 private:
  enum class End { Waiting, Gone, Finished };
  void open();
  void watchDirectory();
  void readWatch(double now);
  // Reads what waits, up to kBytesPerPump.
  End readWaiting(std::string& bytes);
  void apply(const JoystickEvent& event, double at);
  // No joystick: opened again only when something new is put at the name.
  void drop();
  // `atRest`: the device has gone, so its axes read as the rest position.
  void close(double now, bool atRest);

  std::string path_;
  int fd_ = -1;
  int watch_ = -1;
  bool regularFile_ = false;  // its end is the end of its events, not an unplug
  bool dropped_ = false;      // no joystick: opened again only when replaced
  int axes_[2] = {0, 0};      // the device's own state
  int rest_[2] = {0, 0};      // the last calibration's readings
  bool calibrated_ = false;
  bool gaveEvents_ = false;   // the open device has given its first state
  bool arrival_ = false;      // a new device waits for the program's calibration
  std::string notice_;
  ButtonTraps traps_;
  JoystickDecoder decoder_;
  double lastEventTime_ = 0;  // events are never placed before this
  bool anyEvent_ = false;
  std::uint64_t presses_ = 0;
  bool forgotten_[2] = {false, false};  // held, read as let go
};

}  // namespace soundmenu
