// Turns the bytes an outside program writes, in the pieces they arrive in,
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

}  // namespace soundmenu
