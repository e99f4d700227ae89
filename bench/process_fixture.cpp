/*
 * Fills a fresh temporary directory with pseudo-randomly named empty files and works out the order
 * in which a menu should list them. The constructor draws names from one fixed-seed generator,
 * drops those that differ only in case, and keeps the lower-cased rest sorted. The queries answer
 * from that list alone, with entry numbers shifted past the three control entries, while the file
 * list queries look at the disk. Since each draw advances the same generator, adding, dropping or
 * reordering a draw changes the names that follow.
 */
#include "bench/process_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

namespace soundmenu::bench {

namespace {

constexpr std::array<const char*, 32> kSyllables = {
    "ba", "bel", "cor", "da", "drum", "el", "fa", "gon", "har", "ko", "la",  "lu",
    "ma", "mi",  "no",  "or", "pa",   "qui", "ra", "sa", "so",  "ta", "ti", "to",
    "um", "va",  "ve",  "wa", "xy",   "yo", "ze", "zu"};
// Each has three letters: the constructor cuts four characters, dot included, to get the name
// shown.
constexpr std::array<const char*, 4> kExtensions = {"wav", "voc", "mid", "mod"};
// Names the menu does not take: excluded extensions, no extension.
constexpr std::array<const char*, 4> kLeftOut = {"README.TXT", "SETUP.EXE", "FILE_ID.DIZ",
                                                 "NOTES"};

// Pieces of collection names: artists, title words, the forms they take.
constexpr std::array<const char*, 24> kArtists = {
    "Kasper Lund", "The Vells", "Blue Harbour", "Mira Oak", "DJ Sola", "Anna-Lise Berg",
    "Northbound", "Old Pine Trio", "Tomas Reyes", "Velvet Room", "Yuki", "Harbour Lights",
    "Jon Ek", "Marlow & Finch", "Sister Coral", "The Long Field", "Ola Nygaard", "Paper Moons",
    "Rue Verte", "Cold Mornings", "Ines Varga", "Low Tide", "Benno", "Quiet Engines"};
constexpr std::array<const char*, 40> kWords = {
    "Night", "Train", "Silver", "Rain", "Home", "Again", "Blue", "River", "Song", "for",
    "the", "Lost", "Summer", "Winter", "Light", "Dance", "Slow", "Morning", "Echo", "Road",
    "Paper", "Heart", "Gold", "Waltz", "Intro", "Outro", "Live", "Remix", "Storm", "Quiet",
    "Garden", "Sea", "Fire", "Kite", "Moon", "City", "Lullaby", "Theme", "Part", "Two"};

// A fixed sequence, so every run times the same directory.
struct Lcg {
  std::uint32_t state = 12345;
  std::uint32_t next(std::uint32_t below) {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped. The first draw moves state from 12345 to 87628868, and next(3) gives 342300 % 3 =
    // 0. `below` must not be 0.
    return (state >> 8) % below;
  }
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string baseName(Lcg& random) {
  std::string base;
  // Two to four syllables of at least two letters each, so a base has 4 to 8 characters once cut
  // and is never empty, which onDisk relies on.
  const std::uint32_t syllables = 2 + random.next(3);
  for (std::uint32_t i = 0; i < syllables; ++i) base += kSyllables[random.next(kSyllables.size())];
  if (base.size() > 8) base.resize(8);
  return base;
}

// DOS-era names in capitals, later ones in small letters or capitalised.
std::string onDisk(const std::string& base, const std::string& extension, std::uint32_t style) {
  // For the base "belko" and "wav" the styles give BELKO.WAV, belko.wav and Belko.wav.
  if (style == 0) return upper(base + "." + extension);
  if (style == 1) return base + "." + extension;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(base[0]))) + base.substr(1) +
         "." + extension;
}

std::string title(Lcg& random) {
  std::string text;
  const std::uint32_t words = 1 + random.next(4);
  for (std::uint32_t i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += kWords[random.next(kWords.size())];
  }
  return text;
}

std::string number(Lcg& random, int digits) {
  char text[8];
  // The width comes from `digits` and is filled with zeros: 7 becomes "07" with two digits and
  // "007" with three.
  std::snprintf(text, sizeof text, "%0*u", digits, random.next(digits == 2 ? 100 : 1000));
  return text;
}

// "Artist - Title 039", "Artist - Title", "07 Title", "Title": cut to 40
// characters without a blank or dash at the end, and at least 5 long.
std::string someCollectionName(Lcg& random) {
  const std::string artist = kArtists[random.next(kArtists.size())];
  std::string name;
  switch (random.next(4)) {
    case 0: name = artist + " - " + title(random) + " " + number(random, 3); break;
    case 1: name = artist + " - " + title(random); break;
    case 2: name = number(random, 2) + " " + title(random); break;
    default: name = title(random);
  }
  // The cut can land just after a word or inside " - ", so trimming has to follow it.
  if (name.size() > 40) name.resize(40);
  while (!name.empty() && (name.back() == ' ' || name.back() == '-')) name.pop_back();
  // Only short titles get here; "Sea" becomes a name like "Sea 07", which ends in a digit and
  // needs no second trim.
  while (name.size() < 5) {
    name += ' ';
    name += number(random, 2);
  }
  return name;
}

// Lengths spread evenly over 5 to 40: a length is drawn first, then names
// until one comes near it.
std::string collectionName(Lcg& random) {
  const int wanted = 5 + static_cast<int>(random.next(36));
  std::string name;
  for (int tries = 0; tries < 100; ++tries) {
    name = someCollectionName(random);
    // A wanted length of 20 accepts 18 to 22 characters. After 100 misses the last name drawn is
    // used, so the length is a target and not a promise.
    if (std::abs(static_cast<int>(name.size()) - wanted) <= 2) break;
  }
  return name;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void touch(const std::filesystem::path& file, const std::string& content = "") {
  // Binary mode keeps the "\r\n" of the configuration file as it is on every platform.
  std::ofstream out(file, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

SoundDirectory::SoundDirectory(NameStyle style, int names) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "soundmenu-procbench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string, and path_ can be set only
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  Lcg random;
  std::set<std::string> bases;  // lower-cased, for distinct names
  // The menu's order is sort's: the whole name, extension included,
  // lower-cased byte by byte.
  std::set<std::string> sorted;
  while (static_cast<int>(bases.size()) < names) {
    const std::string base = style == NameStyle::Short ? baseName(random) : collectionName(random);
    // Compared without the extension, since the menu shows names without it: "Belko.wav" and
    // "BELKO.MID" would look the same. A repeat is drawn again, so `names` must not exceed the
    // number of distinct bases the style can form.
    if (!bases.insert(lower(base)).second) continue;
    const std::string extension = kExtensions[random.next(kExtensions.size())];
    const std::string file =
        style == NameStyle::Short ? onDisk(base, extension, random.next(3)) : base + "." + extension;
    touch(path_ / file);
    sorted.insert(lower(file));
  }
  for (const char* name : kLeftOut) touch(path_ / name);
  touch(path_ / "tarnevol.cfg", "play\r\n");
  // The extension goes only after sorting because it affects the order: "night train.wav" comes
  // before "night.wav", as a blank sorts before a dot, while the bare names would sort the other
  // way round.
  for (const std::string& file : sorted) sortedNames_.push_back(file.substr(0, file.size() - 4));
}

SoundDirectory::~SoundDirectory() {
  // The error_code overload reports a failure instead of throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool SoundDirectory::hasFileList() const { return std::filesystem::exists(path_ / "all.fls"); }

// A missing file is no error here; remove then just returns false.
void SoundDirectory::removeFileList() const { std::filesystem::remove(path_ / "all.fls"); }

int SoundDirectory::firstEntryBeginningWith(char letter) const {
  // The names are sorted, so the first match is the topmost entry. They are also lower-cased, so a
  // capital `letter` finds nothing and throws.
  for (std::size_t i = 0; i < sortedNames_.size(); ++i)
    if (sortedNames_[i][0] == letter) return 4 + static_cast<int>(i);
  throw std::invalid_argument(std::string("no name begins with ") + letter);
}

std::string SoundDirectory::shownEntry(int n) const {
  static const char* const kControls[] = {"Exit", "Play", "Replay"};
  if (n >= 1 && n <= 3) return kControls[n - 1];
  // Entry 4 is index 0. Numbers below 1 and past the last name give an empty string.
  const int index = n - 4;
  if (index < 0 || index >= static_cast<int>(sortedNames_.size())) return "";
  return sortedNames_[static_cast<std::size_t>(index)];
}

}  // namespace soundmenu::bench
