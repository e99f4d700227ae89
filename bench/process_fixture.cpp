#include "bench/process_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <set>
#include <stdexcept>

namespace soundmenu::bench {

namespace {

constexpr std::array<const char*, 32> kSyllables = {
    "ba", "bel", "cor", "da", "drum", "el", "fa", "gon", "har", "ko", "la",  "lu",
    "ma", "mi",  "no",  "or", "pa",   "qui", "ra", "sa", "so",  "ta", "ti", "to",
    "um", "va",  "ve",  "wa", "xy",   "yo", "ze", "zu"};
constexpr std::array<const char*, 4> kExtensions = {"wav", "voc", "mid", "mod"};
// Names the menu does not take: excluded extensions, no extension.
constexpr std::array<const char*, 4> kLeftOut = {"README.TXT", "SETUP.EXE", "FILE_ID.DIZ",
                                                 "NOTES"};

// A fixed sequence, so every run times the same directory.
struct Lcg {
  std::uint32_t state = 12345;
  std::uint32_t next(std::uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  }
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string baseName(Lcg& random) {
  std::string base;
  const std::uint32_t syllables = 2 + random.next(3);
  for (std::uint32_t i = 0; i < syllables; ++i) base += kSyllables[random.next(kSyllables.size())];
  if (base.size() > 8) base.resize(8);
  return base;
}

// DOS-era names in capitals, later ones in small letters or capitalised.
std::string onDisk(const std::string& base, const std::string& extension, std::uint32_t style) {
  if (style == 0) return upper(base + "." + extension);
  if (style == 1) return base + "." + extension;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(base[0]))) + base.substr(1) +
         "." + extension;
}

void touch(const std::filesystem::path& file, const std::string& content = "") {
  std::ofstream out(file, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

SoundDirectory::SoundDirectory(int names) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "soundmenu-procbench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  Lcg random;
  std::set<std::string> taken;
  while (static_cast<int>(taken.size()) < names) {
    const std::string base = baseName(random);
    if (!taken.insert(base).second) continue;
    touch(path_ / onDisk(base, kExtensions[random.next(kExtensions.size())], random.next(3)));
  }
  for (const char* name : kLeftOut) touch(path_ / name);
  touch(path_ / "tarnevol.cfg", "play\r\n");
  sortedNames_.assign(taken.begin(), taken.end());  // a set of lower-case names: sorted
}

SoundDirectory::~SoundDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool SoundDirectory::hasFileList() const { return std::filesystem::exists(path_ / "all.fls"); }

void SoundDirectory::removeFileList() const { std::filesystem::remove(path_ / "all.fls"); }

std::string SoundDirectory::shownEntry(int n) const {
  static const char* const kControls[] = {"Exit", "Play", "Replay"};
  if (n >= 1 && n <= 3) return kControls[n - 1];
  const int index = n - 4;
  if (index < 0 || index >= static_cast<int>(sortedNames_.size())) return "";
  return sortedNames_[static_cast<std::size_t>(index)];
}

}  // namespace soundmenu::bench
