#include "platform/key_decoder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/key_sequences.h"
#include "platform/key_codes.h"
#include "text/utf8.h"

namespace soundmenu {

namespace {

constexpr char kEsc = '\x1b';
// No terminal sends a longer parameter run; one this long is given up.
constexpr std::size_t kMaxSequenceParams = 256;

// One step of decoding: what the bytes at the front of the buffer make.
struct Token {
  enum Kind { Key, Swallow, PasteStart, PasteEnd, Incomplete } kind = Swallow;
  std::size_t length = 0;  // bytes it takes
  std::string key;         // for Key
  bool character = false;  // a typed character, which a paste lets through
  long waitMs = 0;         // for Incomplete
};

Token keyToken(std::string key, std::size_t length, bool character = false) {
  return {Token::Key, length, std::move(key), character, 0};
}
Token swallow(std::size_t length) { return {Token::Swallow, length, {}, false, 0}; }
Token incomplete(long waitMs) { return {Token::Incomplete, 0, {}, false, waitMs}; }

unsigned char byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7e; }
bool isParameter(unsigned char c) { return c >= 0x20 && c <= 0x3f; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return isDigit(static_cast<unsigned char>(c));
  });
}

Token fromMeaning(SequenceMeaning meaning, std::size_t length) {
  switch (meaning.kind) {
    case SequenceMeaning::Key: return keyToken(std::move(meaning.key), length);
    case SequenceMeaning::PasteStart: return {Token::PasteStart, length, {}, false, 0};
    case SequenceMeaning::PasteEnd: return {Token::PasteEnd, length, {}, false, 0};
    case SequenceMeaning::Unknown: break;
  }
  return swallow(length);
}

// A sequence cut off at the end of the bytes: wait, or give up what came.
Token cutOff(std::size_t length, bool timedOut) {
  return timedOut ? swallow(length) : incomplete(kSequenceTimeoutMs);
}

// ESC [ [ x.
Token scanLinuxConsole(std::string_view b, bool timedOut) {
  if (b.size() == 3) return cutOff(3, timedOut);
  if (!isFinal(byteAt(b, 3))) return swallow(3);
  return fromMeaning(linuxConsoleMeaning(b[3]), 4);
}

// ESC [ parameters final. rxvt ends its shifted editing keys with '$',
// which is otherwise an intermediate byte.
Token scanCsi(std::string_view b, bool timedOut) {
  if (b.size() == 2)
    return timedOut ? keyToken(extendedKey(ScanCode::AltLeftBracket), 2)
                    : incomplete(kSequenceTimeoutMs);
  if (b[2] == '[') return scanLinuxConsole(b, timedOut);
  std::size_t end = 2;
  for (; end < b.size() && isParameter(byteAt(b, end)); ++end) {
    if (b[end] == '$' && allDigits(b.substr(2, end - 2))) break;
    if (end - 2 == kMaxSequenceParams) return swallow(end);
  }
  if (end == b.size()) return cutOff(end, timedOut);
  if (!isFinal(byteAt(b, end)) && b[end] != '$') return swallow(end);
  return fromMeaning(csiMeaning(b.substr(2, end - 2), b[end]), end + 1);
}

// ESC O final, with digits before the final in old modifier forms.
Token scanSs3(std::string_view b, bool timedOut) {
  if (b.size() == 2)
    return timedOut ? keyToken(extendedKey(ScanCode::AltO), 2)
                    : incomplete(kSequenceTimeoutMs);
  std::size_t end = 2;
  while (end < b.size() && end - 2 < kMaxSequenceParams &&
         (isDigit(byteAt(b, end)) || b[end] == ';'))
    ++end;
  if (end == b.size()) return cutOff(end, timedOut);
  if (isFinal(byteAt(b, end)))
    return fromMeaning(ss3Meaning(b.substr(2, end - 2), b[end]), end + 1);
  if (end == 2) return keyToken(extendedKey(ScanCode::AltO), 2);
  return swallow(end);
}

Token scanSequence(std::string_view b, bool timedOut) {
  return b[1] == '[' ? scanCsi(b, timedOut) : scanSs3(b, timedOut);
}

// ESC before a sequence: Alt (Meta) with that key, as rxvt and xterm's
// metaSendsEscape send it. A key without an Alt code of its own is Esc and
// then the key.
Token scanMetaPrefixed(std::string_view b, bool timedOut) {
  const Token inner = scanSequence(b.substr(1), timedOut);
  if (inner.kind == Token::Incomplete) return inner;
  if (inner.kind == Token::Key && inner.key.size() == 2 && inner.key[0] == '\0')
    if (const std::optional<int> alt = altFormOf(keyCode(inner.key)))
      return keyToken(extendedKey(*alt), inner.length + 1);
  return keyToken(std::string(1, kEsc), 1);
}

Token scanEscape(std::string_view b, bool timedOut) {
  if (b.size() == 1)
    return timedOut ? keyToken(std::string(1, kEsc), 1)
                    : incomplete(kEscapeTimeoutMs);
  if (b[1] == '[' || b[1] == 'O') return scanSequence(b, timedOut);
  if (b[1] == kEsc) {
    // Esc Esc may begin a Meta-prefixed sequence: it waits like a lone Esc.
    if (b.size() == 2 && !timedOut) return incomplete(kEscapeTimeoutMs);
    if (b.size() > 2 && (b[2] == '[' || b[2] == 'O'))
      return scanMetaPrefixed(b, timedOut);
  }
  if (b[1] != kEsc)
    if (std::optional<int> code = altScanCode(b[1]))
      return keyToken(extendedKey(*code), 2);
  return keyToken(std::string(1, kEsc), 1);
}

// A whole UTF-8 character; a byte that starts none (a terminal in an 8-bit
// code page) is a character of its own.
Token scanCharacter(std::string_view b, bool timedOut) {
  const Utf8Scan scan = scanUtf8(b);
  if (scan.kind == Utf8Scan::CutOff && !timedOut)
    return incomplete(kEscapeTimeoutMs);
  const std::size_t length = scan.kind == Utf8Scan::Character ? scan.length : 1;
  return keyToken(std::string(b.substr(0, length)), length, true);
}

// Control bytes that terminals send for keys DOS gives other codes.
struct ControlByte {
  char byte;
  std::string_view key;
};
constexpr ControlByte kControlBytes[] = {
    {'\x7f', "\b"},                // Backspace on most terminals
    {'\0', std::string_view("\0\x03", 2)},  // Ctrl+Space, Ctrl+@: Ctrl+2
};

Token scanAscii(std::string_view b) {
  if (b[0] == '\r') {
    // CR LF and CR NUL are one Enter (telnet-style line ends).
    const bool pair = b.size() > 1 && (b[1] == '\n' || b[1] == '\0');
    return keyToken("\r", pair ? 2 : 1);
  }
  // A lone LF is Enter too, as curses programs take it: a terminal in
  // newline mode (brltty's, for one) sends Enter so. Ctrl+J sends the same
  // byte and is Enter with it.
  if (b[0] == '\n') return keyToken("\r", 1);
  for (const ControlByte& row : kControlBytes)
    if (row.byte == b[0]) return keyToken(std::string(row.key), 1);
  return keyToken(std::string(1, b[0]), 1, byteAt(b, 0) >= 0x20);
}

// The longest row that the bytes begin with. While the bytes (two or more)
// may still grow into a longer row, they wait for it.
std::optional<Token> scanRows(const std::vector<KeyRow>& rows, std::string_view b,
                              bool timedOut) {
  const KeyRow* best = nullptr;
  bool longerPossible = false;
  for (const KeyRow& row : rows) {
    if (b.starts_with(row.bytes)) {
      if (best == nullptr || row.bytes.size() > best->bytes.size()) best = &row;
    } else if (std::string_view(row.bytes).starts_with(b)) {
      longerPossible = true;
    }
  }
  if (longerPossible && b.size() >= 2 && !timedOut)
    return incomplete(kSequenceTimeoutMs);
  if (best != nullptr) return keyToken(best->key, best->bytes.size());
  return std::nullopt;
}

bool isSequenceStart(std::string_view b) {
  return b.size() >= 2 && (b[1] == '[' || b[1] == 'O');
}

Token scanEscapeWithRows(const std::vector<KeyRow>& rows, std::string_view b,
                         bool timedOut) {
  if (rows.empty()) return scanEscape(b, timedOut);
  if (isSequenceStart(b)) {
    const Token builtIn = scanEscape(b, timedOut);
    if (builtIn.kind != Token::Swallow) return builtIn;
    return scanRows(rows, b, timedOut).value_or(builtIn);
  }
  if (std::optional<Token> row = scanRows(rows, b, timedOut)) return *row;
  return scanEscape(b, timedOut);
}

Token scanKey(const std::vector<KeyRow>& rows, std::string_view b, bool timedOut) {
  if (b[0] == kEsc) return scanEscapeWithRows(rows, b, timedOut);
  if (byteAt(b, 0) < 0x80) return scanAscii(b);
  return scanCharacter(b, timedOut);
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeyRow> rows) {
  for (KeyRow& row : rows)
    if (row.bytes.size() >= 2 && row.bytes[0] == kEsc && !row.key.empty())
      rows_.push_back(std::move(row));
}

void KeyDecoder::feed(std::string_view bytes, long nowMs) {
  if (bytes.empty()) return;
  // What waited past its time before these bytes came is complete as it is.
  if (!pending_.empty() && nowMs - pendingSince_ >= pendingWaitMs_) decode(true);
  if (pasteTimedOut(nowMs)) endPaste();
  lastFeedMs_ = nowMs;
  pending_ += bytes;
  pendingSince_ = nowMs;
  decode(false);
}

std::string KeyDecoder::next(long nowMs) {
  if (keys_.empty() && !pending_.empty() &&
      nowMs - pendingSince_ >= pendingWaitMs_)
    decode(true);
  if (keys_.empty() && pasteTimedOut(nowMs)) endPaste();
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

long KeyDecoder::msUntilTimeout(long nowMs) const {
  long ms = -1;
  if (!pending_.empty()) ms = std::max(0L, pendingSince_ + pendingWaitMs_ - nowMs);
  if (pasting_) {
    const long paste = std::max(0L, lastFeedMs_ + kPasteTimeoutMs - nowMs);
    ms = ms < 0 ? paste : std::min(ms, paste);
  }
  return ms;
}

void KeyDecoder::addToPaste(const std::string& character) {
  if (paste_.size() + character.size() > kMaxPasteBytes)
    pasteFull_ = true;
  else
    paste_ += character;
}

void KeyDecoder::endPaste() {
  pasting_ = false;
  const std::size_t first = paste_.find_first_not_of(' ');
  const std::size_t last = paste_.find_last_not_of(' ');
  if (first != std::string::npos) keys_.push_back(paste_.substr(first, last - first + 1));
  paste_.clear();
}

void KeyDecoder::decode(bool timedOut) {
  const std::string_view bytes = pending_;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    Token token = scanKey(rows_, bytes.substr(pos), timedOut);
    if (token.kind == Token::Incomplete) {
      pendingWaitMs_ = token.waitMs;
      break;
    }
    pos += token.length;
    if (token.kind == Token::PasteStart && !pasting_) {
      pasting_ = true;
      pasteFull_ = false;
      paste_.clear();
    }
    if (token.kind == Token::PasteEnd && pasting_) endPaste();
    if (token.kind != Token::Key) continue;
    if (!pasting_)
      keys_.push_back(std::move(token.key));
    else if (token.character && !pasteFull_)
      addToPaste(token.key);
  }
  pending_.erase(0, pos);
}

}  // namespace soundmenu
