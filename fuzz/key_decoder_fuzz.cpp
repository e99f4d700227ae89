// Every key string the decoder gives has one of the keyboard's forms: one
// byte 1..255, one well-formed UTF-8 character, or NUL and a known scan code.
#include <cstdlib>
#include <set>

#include "fuzz/fuzz_input.h"
#include "platform/key_decoder.h"
#include "text/utf8.h"

namespace {

const std::set<int>& knownScanCodes() {
  static const std::set<int> codes = [] {
    std::set<int> c = {3, 14, 15, 165};
    for (int i = 16; i <= 53; ++i) c.insert(i);    // Alt with a character key
    for (int i = 59; i <= 68; ++i) c.insert(i);    // F1..F10
    for (int i : {71, 72, 73, 75, 76, 77, 79, 80, 81, 82, 83}) c.insert(i);
    for (int i = 84; i <= 113; ++i) c.insert(i);   // Shift, Ctrl, Alt + F1..F10
    for (int i = 115; i <= 119; ++i) c.insert(i);  // Ctrl with cursor keys
    for (int i = 120; i <= 141; ++i) c.insert(i);  // Alt digits, F11, F12, Ctrl+Up
    for (int i : {143, 145, 146, 147, 151, 152, 153, 155, 157, 159, 160, 161, 162, 163})
      c.insert(i);                                 // Ctrl and Alt with cursor keys
    return c;
  }();
  return codes;
}

// One well-formed UTF-8 character of two to four bytes: no overlong form,
// no surrogate, nothing past U+10FFFF.
bool isOneUtf8Character(const std::string& key) {
  const soundmenu::Utf8Scan scan = soundmenu::scanUtf8(key);
  return key.size() > 1 && scan.kind == soundmenu::Utf8Scan::Character &&
         scan.length == key.size();
}

bool isPaste(const std::string& key) {
  if (key.size() > soundmenu::KeyDecoder::kMaxPasteBytes) return false;
  if (key.front() == ' ' || key.back() == ' ') return false;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

void check(const std::string& key) {
  if (key.empty()) std::abort();
  if (key[0] == '\0') {
    if (key.size() != 2) std::abort();
    if (knownScanCodes().count(static_cast<unsigned char>(key[1])) == 0)
      std::abort();
    return;
  }
  if (key.size() == 1) return;
  if (isOneUtf8Character(key)) return;
  // Otherwise a bracketed paste: its text bounded, with no control byte
  // (line ends and other control keys dropped) and no blank at either end.
  if (!isPaste(key)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  soundmenu::KeyDecoder decoder;
  long now = 0;
  for (std::string_view piece : soundmenu::fuzz::pieces(data, size)) {
    decoder.feed(piece, now);
    for (std::string key = decoder.next(now); !key.empty();
         key = decoder.next(now))
      check(key);
    now += piece.size() % 3 == 0 ? 40 : 1;  // some pieces come after a pause
  }
  now += 10000;  // everything pending times out
  for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now))
    check(key);
  if (decoder.msUntilTimeout(now) != -1) std::abort();
  return 0;
}
