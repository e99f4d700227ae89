// The answers this user gave about files the program did not write, kept
// in a file of the user's state directory ($XDG_STATE_HOME/soundmenu, or
// ~/.local/state/soundmenu): one line per content hash, "<hash> y" or
// "<hash> n". The file is replaced whole (a new file, synced, renamed over
// the old one), so that it is never seen half written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace soundmenu {

class TrustStore {
 public:
  // `directory` empty: nowhere to keep answers, so none is remembered.
  explicit TrustStore(std::string directory) : directory_(std::move(directory)) {}
  // The directory from the environment, as the XDG rules give it: an
  // absolute XDG_STATE_HOME, else $HOME/.local/state; "" without either.
  static std::string defaultDirectory();

  std::optional<bool> answer(std::string_view hash) const;
  // False when it could not be kept (the next run asks again).
  bool remember(std::string_view hash, bool yes) const;

 private:
  std::string path() const;

  std::string directory_;
};

}  // namespace soundmenu
