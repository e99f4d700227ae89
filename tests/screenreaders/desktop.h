// A private headless desktop (desktop.sh) with GNOME Terminal running one
// command, for the readers that read a graphical terminal: Orca, or BRLTTY
// with its AT-SPI screen driver. Each one has its own X display, session
// bus, home, XDG and temporary directories, all inside its directory; when
// it goes, everything it started goes with it, also what the bus started
// and what left its parent (this process adopts orphans for that).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace soundmenu::readers {

class Desktop {
 public:
  // Starts desktop.sh `dir` `launcher` `arguments`... and waits until the
  // terminal window has the focus; throws std::runtime_error with the
  // script's own words (a missing package, say) when it does not come up.
  Desktop(const std::filesystem::path& dir, const std::filesystem::path& launcher,
          const std::vector<std::string>& arguments);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Presses the keys (xdotool key names, "Down", "Return", "a") in turn.
  void key(const std::string& names);
  // Types the text through the keyboard.
  void type(const std::string& text);

  const std::filesystem::path& logs() const { return logs_; }

 private:
  void xdotool(const std::vector<std::string>& arguments);

  std::filesystem::path dir_;
  std::filesystem::path logs_;
  std::string display_;
  pid_t script_ = -1;
};

}  // namespace soundmenu::readers
