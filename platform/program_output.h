// ProgramOutput turns the bytes an outside program writes, in the pieces they arrive in,
// into text for the console path: a line feed that no carriage return goes
// before becomes CR LF (as a terminal shows a program's lines), and a UTF-8
// character cut between two pieces waits for its rest instead of showing
// as a replacement character.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

class ProgramOutput {
 public:
  // The text of `bytes` that can be shown now.
  std::string take(std::string_view bytes);
  // What is still held back, at the program's end.
  std::string rest();

 private:
  std::string pending_;  // the start of a cut-off UTF-8 character
  bool afterCarriageReturn_ = false;
};

// Keeps what an outside program writes to its standard error, which is not
// shown while it runs (a player's progress meter and chatter would cover
// the menu): only the last line that holds text, as a terminal would have
// left it (a carriage return starts the line over), cut to a bound so that
// no amount of output costs memory.
class ProgramErrors {
 public:
  static constexpr std::size_t kMaxLineBytes = 256;

  void take(std::string_view bytes);
  // The last line with text in it, without its line end; "" when none.
  std::string lastLine() const;

 private:
  std::string line_;  // the line being written
  std::string last_;  // the last ended line that held text
  bool afterCarriageReturn_ = false;
};

}  // namespace soundmenu
