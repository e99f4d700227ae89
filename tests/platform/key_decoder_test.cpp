#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace soundmenu {
namespace {

using Keys = std::vector<std::string>;

std::string K(ScanCode scanCode) { return extendedKey(scanCode); }
std::string K(int scanCode) { return extendedKey(scanCode); }
const std::string kEsc = "\x1b";
const std::string kEnter = "\r";

// Every key that is complete at `at`, without waiting for a timeout.
Keys keysNow(KeyDecoder& d, long at) {
  Keys keys;
  for (std::string k = d.next(at); !k.empty(); k = d.next(at)) keys.push_back(k);
  return keys;
}

Keys decodeWhole(std::string_view bytes) {
  KeyDecoder d;
  d.feed(bytes, 0);
  return keysNow(d, 0);
}

struct SequenceCase {
  std::string bytes;
  Keys keys;
};

// Each sequence must decode at once, whole or cut into two reads anywhere,
// and leave nothing waiting.
void expectDecodes(const char* family, const std::vector<SequenceCase>& cases) {
  for (const SequenceCase& c : cases) {
    const std::string shown = std::string(family) + ": " + ::testing::PrintToString(c.bytes);
    EXPECT_EQ(decodeWhole(c.bytes), c.keys) << shown;
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder d;
      d.feed(std::string_view(c.bytes).substr(0, cut), 0);
      Keys got = keysNow(d, 0);
      d.feed(std::string_view(c.bytes).substr(cut), 1);
      const Keys rest = keysNow(d, 1);
      got.insert(got.end(), rest.begin(), rest.end());
      EXPECT_EQ(got, c.keys) << shown << " cut at " << cut;
      EXPECT_EQ(d.msUntilTimeout(1), -1) << shown << " cut at " << cut;
    }
  }
}

TEST(KeyDecoder, SingleBytesGiveTheirDosKeys) {
  const std::vector<SequenceCase> cases = {
      {"a", {"a"}},
      {"H", {"H"}},
      {" ", {" "}},
      {"\r", {kEnter}},             // Enter as CR
      {"\n", {kEnter}},            // a lone LF (newline mode; Ctrl+J) is Enter
      {"\n\n", {kEnter, kEnter}},   // two of them, two Enters
      {"\n\r", {kEnter, kEnter}},   // LF CR is no line end pair: two Enters
      {"\r\n", {kEnter}},           // one Enter as CR LF
      {std::string("\r\0", 2), {kEnter}},  // one Enter as CR NUL
      {"\r\r", {kEnter, kEnter}},   // two Enters
      {"\t", {"\t"}},
      {"\b", {"\b"}},               // Backspace as BS
      {"\x7f", {"\b"}},             // Backspace as DEL
      {"\x01", {"\x01"}},           // Ctrl+A
      {"\x1a", {"\x1a"}},           // Ctrl+Z
      {std::string(1, '\0'), {K(ScanCode::CtrlTwo)}},  // Ctrl+Space
      {"ab\x7f" "c", {"a", "b", "\b", "c"}},
  };
  for (const SequenceCase& c : cases)
    EXPECT_EQ(decodeWhole(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, XtermFamily) {
  expectDecodes("xterm", {
      {"\x1b[A", {K(ScanCode::Up)}}, {"\x1b[B", {K(ScanCode::Down)}}, {"\x1b[C", {K(ScanCode::Right)}}, {"\x1b[D", {K(ScanCode::Left)}},
      {"\x1bOA", {K(ScanCode::Up)}}, {"\x1bOB", {K(ScanCode::Down)}}, {"\x1bOC", {K(ScanCode::Right)}}, {"\x1bOD", {K(ScanCode::Left)}},
      {"\x1b[H", {K(ScanCode::Home)}}, {"\x1b[F", {K(ScanCode::End)}}, {"\x1bOH", {K(ScanCode::Home)}}, {"\x1bOF", {K(ScanCode::End)}},
      {"\x1b[2~", {K(ScanCode::Insert)}}, {"\x1b[3~", {K(ScanCode::Delete)}},
      {"\x1b[5~", {K(ScanCode::PageUp)}}, {"\x1b[6~", {K(ScanCode::PageDown)}},
      {"\x1b[E", {K(ScanCode::Centre)}}, {"\x1bOE", {K(ScanCode::Centre)}},
      {"\x1bOP", {K(ScanCode::F1)}}, {"\x1bOQ", {K(ScanCode::F2)}}, {"\x1bOR", {K(ScanCode::F3)}}, {"\x1bOS", {K(ScanCode::F4)}},
      {"\x1b[15~", {K(ScanCode::F5)}}, {"\x1b[17~", {K(ScanCode::F6)}}, {"\x1b[18~", {K(ScanCode::F7)}},
      {"\x1b[19~", {K(ScanCode::F8)}}, {"\x1b[20~", {K(ScanCode::F9)}}, {"\x1b[21~", {K(ScanCode::F10)}},
      {"\x1b[23~", {K(ScanCode::F11)}}, {"\x1b[24~", {K(ScanCode::F12)}},
      {"\x1b[Z", {K(ScanCode::ShiftTab)}},
  });
}

TEST(KeyDecoder, LinuxConsole) {
  expectDecodes("linux", {
      {"\x1b[1~", {K(ScanCode::Home)}}, {"\x1b[4~", {K(ScanCode::End)}},
      {"\x1b[[A", {K(ScanCode::F1)}}, {"\x1b[[B", {K(ScanCode::F2)}}, {"\x1b[[C", {K(ScanCode::F3)}},
      {"\x1b[[D", {K(ScanCode::F4)}}, {"\x1b[[E", {K(ScanCode::F5)}},
      {"\x1b[G", {K(ScanCode::Centre)}},
      {"\x1b[17~", {K(ScanCode::F6)}}, {"\x1b[21~", {K(ScanCode::F10)}},
  });
}

TEST(KeyDecoder, RxvtFamily) {
  expectDecodes("rxvt", {
      {"\x1b[7~", {K(ScanCode::Home)}}, {"\x1b[8~", {K(ScanCode::End)}},
      {"\x1b[11~", {K(ScanCode::F1)}}, {"\x1b[12~", {K(ScanCode::F2)}},
      {"\x1b[13~", {K(ScanCode::F3)}}, {"\x1b[14~", {K(ScanCode::F4)}},
      {"\x1b[a", {K(ScanCode::Up)}}, {"\x1b[b", {K(ScanCode::Down)}}, {"\x1b[c", {K(ScanCode::Right)}}, {"\x1b[d", {K(ScanCode::Left)}},
  });
}

// Ctrl and Alt with a cursor, editing or function key, and Shift with a
// function key, have codes of their own on a PC; Shift with a cursor or
// editing key gives the plain key's code, as a PC does.
TEST(KeyDecoder, ModifiedKeysGiveThePcsOwnCodes) {
  using S = ScanCode;
  expectDecodes("xterm modifiers", {
      {"\x1b[1;5A", {K(S::CtrlUp)}}, {"\x1b[1;5B", {K(S::CtrlDown)}},
      {"\x1b[1;5D", {K(S::CtrlLeft)}}, {"\x1b[1;5C", {K(S::CtrlRight)}},
      {"\x1b[1;5H", {K(S::CtrlHome)}}, {"\x1b[1;5F", {K(S::CtrlEnd)}},
      {"\x1b[5;5~", {K(S::CtrlPageUp)}}, {"\x1b[6;5~", {K(S::CtrlPageDown)}},
      {"\x1b[2;5~", {K(S::CtrlInsert)}}, {"\x1b[3;5~", {K(S::CtrlDelete)}},
      {"\x1b[1;5E", {K(S::CtrlCentre)}},
      {"\x1b[1;3A", {K(S::AltUp)}}, {"\x1b[1;3B", {K(S::AltDown)}},
      {"\x1b[1;3D", {K(S::AltLeft)}}, {"\x1b[1;3C", {K(S::AltRight)}},
      {"\x1b[1;3H", {K(S::AltHome)}}, {"\x1b[1;3F", {K(S::AltEnd)}},
      {"\x1b[5;3~", {K(S::AltPageUp)}}, {"\x1b[6;3~", {K(S::AltPageDown)}},
      {"\x1b[2;3~", {K(S::AltInsert)}}, {"\x1b[3;3~", {K(S::AltDelete)}},
      {"\x1b[1;2P", {K(S::ShiftF1)}}, {"\x1b[1;5Q", {K(S::CtrlF2)}},
      {"\x1b[1;3R", {K(S::AltF3)}}, {"\x1b[1;2S", {K(S::ShiftF4)}},
      {"\x1b[15;5~", {K(S::CtrlF5)}}, {"\x1b[21;3~", {K(S::AltF10)}},
      {"\x1b[23;2~", {K(S::ShiftF11)}}, {"\x1b[24;2~", {K(S::ShiftF12)}},
      {"\x1b[23;5~", {K(S::CtrlF11)}}, {"\x1b[24;5~", {K(S::CtrlF12)}},
      {"\x1b[23;3~", {K(S::AltF11)}}, {"\x1b[24;3~", {K(S::AltF12)}},
      // Shift with a cursor or editing key: the plain key
      {"\x1b[1;2A", {K(S::Up)}}, {"\x1b[1;2H", {K(S::Home)}},
      {"\x1b[5;2~", {K(S::PageUp)}}, {"\x1b[3;2~", {K(S::Delete)}},
      // Alt wins over Ctrl, Ctrl over Shift; Meta counts as Alt
      {"\x1b[1;7A", {K(S::AltUp)}}, {"\x1b[1;6P", {K(S::CtrlF1)}},
      {"\x1b[1;8D", {K(S::AltLeft)}}, {"\x1b[1;9B", {K(S::AltDown)}},
      {"\x1b[1;4Q", {K(S::AltF2)}},
      // old xterm: the modifier alone before the final
      {"\x1bO5A", {K(S::CtrlUp)}}, {"\x1bO2P", {K(S::ShiftF1)}},
      {"\x1bO3R", {K(S::AltF3)}},
      // Shift+Tab has no other form
      {"\x1b[1;5Z", {K(S::ShiftTab)}},
  });
  expectDecodes("rxvt modifiers", {
      {"\x1bOa", {K(S::CtrlUp)}}, {"\x1bOb", {K(S::CtrlDown)}},
      {"\x1bOc", {K(S::CtrlRight)}}, {"\x1bOd", {K(S::CtrlLeft)}},
      {"\x1b[a", {K(S::Up)}}, {"\x1b[d", {K(S::Left)}},  // Shift: plain
      {"\x1b[2$", {K(S::Insert)}}, {"\x1b[7^", {K(S::CtrlHome)}},
      {"\x1b[3@", {K(S::CtrlDelete)}}, {"\x1b[5^", {K(S::CtrlPageUp)}},
      {"\x1b[11^", {K(S::CtrlF1)}}, {"\x1b[13^", {K(S::CtrlF3)}},
      {"\x1b[12$", {K(S::ShiftF2)}}, {"\x1b[23$", {K(S::ShiftF11)}},
  });
  expectDecodes("Linux console and rxvt: Shift+F3 to Shift+F10", {
      {"\x1b[25~", {K(S::ShiftF3)}}, {"\x1b[26~", {K(S::ShiftF4)}},
      {"\x1b[28~", {K(S::ShiftF5)}}, {"\x1b[29~", {K(S::ShiftF6)}},
      {"\x1b[31~", {K(S::ShiftF7)}}, {"\x1b[32~", {K(S::ShiftF8)}},
      {"\x1b[33~", {K(S::ShiftF9)}}, {"\x1b[34~", {K(S::ShiftF10)}},
      {"\x1b[25^", {K(S::CtrlF3)}},
  });
  expectDecodes("Meta-prefixed", {
      {"\x1b\x1b[A", {K(S::AltUp)}}, {"\x1b\x1bOB", {K(S::AltDown)}},
      {"\x1b\x1b[5~", {K(S::AltPageUp)}}, {"\x1b\x1b[11~", {K(S::AltF1)}},
      {"\x1b\x1bOP", {K(S::AltF1)}}, {"\x1b\x1b[1;5A", {K(S::AltUp)}},
      {"\x1b\x1b[Z", {kEsc, K(S::ShiftTab)}},  // no Alt code: Esc, then the key
      {"\x1b\x1bOM", {kEsc, kEnter}},
  });
}

TEST(KeyDecoder, TmuxAndScreen) {
  expectDecodes("tmux/screen", {
      {"\x1b[1~", {K(ScanCode::Home)}}, {"\x1b[4~", {K(ScanCode::End)}},
      {"\x1bOA", {K(ScanCode::Up)}}, {"\x1b[5~", {K(ScanCode::PageUp)}}, {"\x1b[6~", {K(ScanCode::PageDown)}},
      {"\x1bOP", {K(ScanCode::F1)}}, {"\x1b[Z", {K(ScanCode::ShiftTab)}},
  });
}

TEST(KeyDecoder, KeypadInApplicationModeTypesItsCharacters) {
  expectDecodes("keypad", {
      {"\x1bOM", {kEnter}},
      {"\x1bOp", {"0"}}, {"\x1bOu", {"5"}}, {"\x1bOy", {"9"}},
      {"\x1bOj", {"*"}}, {"\x1bOk", {"+"}}, {"\x1bOm", {"-"}},
      {"\x1bOn", {"."}}, {"\x1bOo", {"/"}}, {"\x1bOX", {"="}},
  });
}

TEST(KeyDecoder, AltWithAKeyGivesThatKeysScanCode) {
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  const int codes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i)
    EXPECT_EQ(decodeWhole(kEsc + letters[i]), Keys{K(codes[i])}) << "Alt+" << letters[i];
  expectDecodes("alt", {
      {"\x1bQ", {K(16)}},      // with Shift: the same key
      {"\x1bM", {K(50)}},
      {"\x1b" "1", {K(120)}}, {"\x1b" "0", {K(129)}}, {"\x1b!", {K(120)}},
      {"\x1b-", {K(130)}}, {"\x1b=", {K(131)}},
      {"\x1b\r", {K(28)}},     // Alt+Enter
      {"\x1b\x7f", {K(14)}},   // Alt+Backspace
  });
}

TEST(KeyDecoder, SequencesAmongCharactersKeepTheirOrder) {
  expectDecodes("mixed", {
      {"a\x1b[Bb", {"a", K(ScanCode::Down), "b"}},
      {"\x1b[A\x1b[A\x1bOB", {K(ScanCode::Up), K(ScanCode::Up), K(ScanCode::Down)}},
      {"\x1b\xc3\xa9", {kEsc, "\xc3\xa9"}},  // Esc, then a character
  });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  expectDecodes("unknown", {
      {"\x1b[99~x", {"x"}},
      {"\x1b[200;5Rx", {"x"}},          // not an F3 form
      {"\x1b[Ix", {"x"}},               // focus in
      {"\x1b[<0;10;5Mx", {"x"}},        // SGR mouse report
      {"\x1b[?1;2cx", {"x"}},           // device attributes reply
      {"\x1b[27;5;13~x", {"x"}},        // modifyOtherKeys Ctrl+Enter
      {"\x1b[1;5ux", {"x"}},            // CSI u key
      {"\x1bOzx", {"x"}},
      {"\x1b[[Zx", {"x"}},
      {"\x1b[12\x1b[Ax", {K(ScanCode::Up), "x"}}, // cut off by a new sequence
  });
  EXPECT_EQ(decodeWhole("\x1b[" + std::string(300, '1') + "~x").back(), "x");
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder d;
  d.feed(kEsc, 1000);
  EXPECT_EQ(d.next(1000), "");
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.msUntilTimeout(1000), kEscapeTimeoutMs);
  EXPECT_EQ(d.msUntilTimeout(1010), kEscapeTimeoutMs - 10);
  EXPECT_EQ(d.next(1000 + kEscapeTimeoutMs - 1), "");
  EXPECT_EQ(d.next(1000 + kEscapeTimeoutMs), kEsc);
  EXPECT_EQ(d.msUntilTimeout(2000), -1);
  EXPECT_EQ(d.next(2000), "");
}

TEST(KeyDecoder, TimeoutsDecideWhatAnEscMeans) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, long>> feeds;  // bytes, time
    long readAt;
    Keys keys;
  };
  const long e = kEscapeTimeoutMs;
  const long s = kSequenceTimeoutMs;
  const Case cases[] = {
      {"Esc Esc may begin Alt with a sequence", {{"\x1b\x1b", 0}}, e - 1, {}},
      {"Esc Esc: two Escs after the timeout", {{"\x1b\x1b", 0}}, e, {kEsc, kEsc}},
      {"Esc Esc then a letter: Esc, then Alt", {{"\x1b\x1bx", 0}}, 0, {kEsc, K(45)}},
      {"Esc then a letter in time is Alt", {{kEsc, 0}, {"x", e - 1}}, e - 1, {K(45)}},
      {"Esc then a letter too late is Esc and the letter", {{kEsc, 0}, {"x", e}}, e,
       {kEsc, "x"}},
      {"a begun sequence waits longer than a lone Esc", {{"\x1b[1", 0}}, s - 1, {}},
      {"a cut-off sequence is given up", {{"\x1b[15", 0}, {"~", s}}, s, {"~"}},
      {"Esc [ alone is Alt+[", {{"\x1b[", 0}}, s, {K(ScanCode::AltLeftBracket)}},
      {"Esc O alone is Alt+O", {{"\x1bO", 0}}, s, {K(ScanCode::AltO)}},
      {"a cut-off UTF-8 character gives its bytes", {{"\xe2\x82", 0}}, e,
       {"\xe2", "\x82"}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    for (const auto& [bytes, at] : c.feeds) d.feed(bytes, at);
    EXPECT_EQ(keysNow(d, c.readAt), c.keys) << c.name;
  }
}

TEST(KeyDecoder, MsUntilTimeoutOfABegunSequence) {
  KeyDecoder d;
  d.feed("\x1b[", 100);
  EXPECT_EQ(d.msUntilTimeout(100), kSequenceTimeoutMs);
  d.feed("1", 300);  // more bytes restart the wait
  EXPECT_EQ(d.msUntilTimeout(300), kSequenceTimeoutMs);
  d.feed("~", 310);
  EXPECT_EQ(d.msUntilTimeout(310), -1);
  EXPECT_TRUE(d.hasKey());
  EXPECT_EQ(d.next(310), K(ScanCode::Home));
}

TEST(KeyDecoder, Utf8CharactersComeWhole) {
  expectDecodes("utf-8", {
      {"\xc3\xa9", {"\xc3\xa9"}},                  // é
      {"\xe2\x82\xac", {"\xe2\x82\xac"}},          // €
      {"\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},  // emoji
      {"a\xc3\xa9z", {"a", "\xc3\xa9", "z"}},
      {"\xe9x", {"\xe9", "x"}},                    // Latin-1 é: a byte of its own
      {"\xc0\xaf", {"\xc0", "\xaf"}},              // overlong: bytes
      {"\xed\xa0\x80", {"\xed", "\xa0", "\x80"}},  // surrogate: bytes
      {"\x80", {"\x80"}},                          // stray continuation
  });
}

// Rows from the terminal's description, beside the built-in table.
TEST(KeyDecoder, RowsOfTheTerminalsOwnKeyStringsComeBesideTheTable) {
  const std::vector<KeyRow> rows = {
      {"\x1b" "A", K(ScanCode::Up)},          // an Alt form otherwise
      {"\x1b?r", K(ScanCode::Centre)},        // a longer Alt form otherwise
      {"\x1b[99~", K(ScanCode::F5)},          // an unknown sequence otherwise
      {"\x1b[99;5~", K(ScanCode::CtrlF5)},    // a longer row of the same start
      {"\x1b\t", K(ScanCode::ShiftTab)},      // Alt+Tab otherwise
      {"\x1bOu", K(ScanCode::Centre)},        // the table knows it: "5" stays
      {"\x1b[A", K(ScanCode::Down)},          // and so does Up
      {"\b", K(ScanCode::Left)},              // not Esc-led: left out
      {"\x1b", K(ScanCode::F1)},              // a lone Esc: left out
  };
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, long>> feeds;
    long readAt;
    Keys keys;
  };
  const long e = kEscapeTimeoutMs;
  const long s = kSequenceTimeoutMs;
  const Case cases[] = {
      {"a row beats an Alt form", {{"\x1b" "Ax", 0}}, 0, {K(ScanCode::Up), "x"}},
      {"a longer row", {{"\x1b?r", 0}}, 0, {K(ScanCode::Centre)}},
      {"a row's start waits for the rest", {{"\x1b?", 0}, {"r", s - 1}}, s - 1,
       {K(ScanCode::Centre)}},
      {"a row's start given up is the table's", {{"\x1b?", 0}}, s, {K(53)}},
      {"a row beats an unknown sequence", {{"\x1b[99~", 0}}, 0, {K(ScanCode::F5)}},
      {"the longest row wins", {{"\x1b[99;5~", 0}}, 0, {K(ScanCode::CtrlF5)}},
      {"Esc Tab", {{"\x1b\t", 0}}, 0, {K(ScanCode::ShiftTab)}},
      {"the table keeps its own sequences", {{"\x1bOu\x1b[A", 0}}, 0,
       {"5", K(ScanCode::Up)}},
      {"a row never changes a character", {{"\b", 0}}, 0, {"\b"}},
      {"a lone Esc is still Esc", {{"\x1b", 0}}, e, {kEsc}},
      {"Alt forms without a row stay", {{"\x1b" "b", 0}}, 0, {K(48)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d(rows);
    for (const auto& [bytes, at] : c.feeds) d.feed(bytes, at);
    EXPECT_EQ(keysNow(d, c.readAt), c.keys) << c.what;
  }
}

// A paste is one key of its characters, to be typed as text.
TEST(KeyDecoder, BracketedPasteIsOneKeyOfItsCharacters) {
  const std::string longName(300, 'n');
  expectDecodes("paste", {
      {"\x1b[200~ab\r\ncd\t\x1b[201~", {"abcd"}},
      {"\x1b[200~zz top\r\n\x1b[201~", {"zz top"}},
      {"\x1b[200~  song \x1b[201~", {"song"}},  // blanks at both ends dropped
      {"\x1b[200~s\xc3\xa9\x1b[A\x1b[201~\r", {"s\xc3\xa9", kEnter}},
      {"\x1b[200~\r\n \x1b[201~x", {"x"}},  // nothing but line ends: no key
      {"\x1b[201~x", {"x"}},  // an end without a start
      {"\x1b[200~" + longName + "\x1b[201~",
       {std::string(KeyDecoder::kMaxPasteBytes, 'n')}},
      // Cut at a whole character: the 2-byte one at the end does not fit.
      {"\x1b[200~" + std::string(KeyDecoder::kMaxPasteBytes - 1, 'a') + "\xc3\xa9" "b\x1b[201~",
       {std::string(KeyDecoder::kMaxPasteBytes - 1, 'a')}},
  });
  KeyDecoder d;
  d.feed("\x1b[200~one\r", 0);
  d.feed("two\x1b[201~\r", 5);
  EXPECT_EQ(keysNow(d, 5), (Keys{"onetwo", kEnter}));

  // The end marker never comes: the paste ends once nothing has come for a
  // while, and keys count again.
  KeyDecoder lost;
  lost.feed("\x1b[200~name", 0);
  EXPECT_EQ(keysNow(lost, kPasteTimeoutMs - 1), Keys{});
  EXPECT_EQ(lost.msUntilTimeout(kPasteTimeoutMs - 1), 1);
  EXPECT_EQ(keysNow(lost, kPasteTimeoutMs), Keys{"name"});
  lost.feed("\r", kPasteTimeoutMs + 1);
  EXPECT_EQ(keysNow(lost, kPasteTimeoutMs + 1), Keys{kEnter});
}

}  // namespace
}  // namespace soundmenu
