// What would be spoken: the grouping of console writes into utterances, by
// itself and over whole runs of the program on the virtual platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "app/program.h"
#include "platform/key_codes.h"
#include "platform/speech_grouping.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/help_screen.h"
#include "tests/support/run_until_idle.h"

namespace soundmenu {
namespace {

using Kind = Utterance::Kind;

// afterKey defaults to false, so an expected list flags just the utterances that are the first
// said after a key press.
Utterance name(std::string text, bool afterKey = false) {
  return {Kind::Name, std::move(text), afterKey};
}
Utterance message(std::string text, bool afterKey = false) {
  return {Kind::Message, std::move(text), afterKey};
}

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of Utterance, which does
// not look into an unnamed namespace. That is why the unnamed one is closed before this function
// and opened again after it.
void PrintTo(const Utterance& u, std::ostream* os) {
  *os << (u.kind == Utterance::Kind::Name ? "name" : "message")
      << (u.afterKey ? " after a key" : "") << " \"" << u.text << '"';
}

namespace {

// Puts each utterance on a line of its own, so that the speech of a whole run can be compared by
// eye when a test fails.
std::string describe(const std::vector<Utterance>& said) {
  std::string out;
  for (const Utterance& u : said)
    out += std::string(u.kind == Kind::Name ? "name" : "message") +
           (u.afterKey ? " after a key" : "") + ": \"" + u.text + "\"\n";
  return out;
}

// The menu's frame: its entry at `row`, the field from `field`, the name two
// columns on.
Frame frameWith(std::string text, bool announced = true, int row = 2, int field = 8) {
  // By default the field starts at column 8 and the name at column 10, so a write from {2, 8}
  // needs two spaces before the name: "  song" puts its s in column 10.
  return Frame{row, 24, 1, FrameEntry{row, field, field + 2, std::move(text), announced}};
}

// The announced entry is the console write the frame names, wherever the
// frame puts it; it is said as the frame's text. Every other write is read
// as lines.
TEST(SpeechGrouping, TellsTheAnnouncedNameFromLinesAndPrompts) {
  // Names lose the spaces around them but keep those inside: "  two  words " is said as "two
  // words". Control characters turn into spaces, so the tab and the escape in "a\tb\x1b[2Jc" give
  // "a b [2Jc", and the byte \xff becomes U+FFFD. Lines end at CR LF, LF or CR, and one with
  // nothing but spaces is not said.
  const struct {
    std::optional<Frame> frame;
    Position from;
    const char* text;
    std::vector<Utterance> said;
  } cases[] = {
      {frameWith("song"), {2, 8}, "  song", {name("song")}},
      {frameWith("Exit    "), {2, 8}, "  Exit    ", {name("Exit")}},
      {frameWith("two  words "), {2, 8}, "  two  words ", {name("two  words")}},
      {frameWith("    "), {2, 8}, "      ", {name("blank")}},  // a blank entry
      {frameWith("song", true, 3, 20), {3, 20}, "  song", {name("song")}},  // a moved window
      {std::nullopt, {2, 8}, "  song", {message("song")}},  // no frame: a line
      {frameWith("song", false), {2, 8}, "  song", {message("song")}},  // a quiet frame
      {frameWith("song"), {2, 10}, "  song", {message("song")}},  // not at the entry's field
      {frameWith("song"), {2, 8}, "  song\r\n", {message("song")}},  // a line, not the entry
      {std::nullopt, {2, 10}, "Enter the text to search for", {message("Enter the text to search for")}},
      {std::nullopt, {1, 10}, "File List\r\n", {message("File List")}},
      {std::nullopt, {10, 1}, " 1 = play\r\n", {message("1 = play")}},
      {std::nullopt, {25, 1}, "\r\n", {}},
      {std::nullopt, {25, 1}, "   \r\n", {}},
      {std::nullopt, {5, 1}, "soundmenu: play: command not found\r\n", {message("soundmenu: play: command not found")}},
      {std::nullopt, {5, 1}, "first\r\n\r\nsecond\nthird\r", {message("first"), message("second"), message("third")}},
      // What the service must never get raw: control characters and bytes
      // that are not UTF-8.
      {frameWith("a\tb\x1b[2Jc"), {2, 8}, "  a\tb\x1b[2Jc", {name("a b [2Jc")}},
      {frameWith("caf\xc3\xa9 \xff"), {2, 8}, "  caf\xc3\xa9 \xff", {name("caf\xc3\xa9 \xef\xbf\xbd")}},
  };
  for (const auto& c : cases) {
    // Each row needs its own grouping: a frame whose entry was never written, as in the rows that
    // expect a message, would otherwise still be waiting in the next row.
    SpeechGrouping grouping;
    // The frame has to be known before the write, since it is what tells the entry from an
    // ordinary line.
    if (c.frame) grouping.frameBegins(*c.frame);
    EXPECT_EQ(grouping.consoleWritten(c.from, c.text), c.said)
        << "at " << c.from.row << "," << c.from.column << ": \"" << c.text << "\"";
  }
}

// One frame, one announcement: a second write at the field is a line.
TEST(SpeechGrouping, AFrameAnnouncesOnce) {
  SpeechGrouping grouping;
  grouping.frameBegins(frameWith("song"));
  EXPECT_EQ(grouping.consoleWritten({2, 8}, "  song"), std::vector{name("song")});
  // Place and text are the same as before, so only the state left by the first write can tell the
  // two apart.
  EXPECT_EQ(grouping.consoleWritten({2, 8}, "  song"), std::vector{message("song")});
}

TEST(SpeechGrouping, MarksOnlyTheFirstUtteranceAfterAKey) {
  SpeechGrouping grouping;
  EXPECT_EQ(grouping.consoleWritten({1, 10}, "File List\r\n"), std::vector{message("File List")});
  grouping.keyPressed();
  // Two presses with nothing said between them still mark one utterance: the mark is a flag, not a
  // count.
  grouping.keyPressed();
  EXPECT_EQ(grouping.consoleWritten({2, 10}, "\r\n"), std::vector<Utterance>{})
      << "nothing said keeps the key for what is said next";
  // "one" takes the mark and uses it up, so neither "two" from the same write nor the name below
  // carries it.
  EXPECT_EQ(grouping.consoleWritten({1, 1}, "one\r\ntwo\r\n"),
            (std::vector{message("one", true), message("two")}));
  grouping.frameBegins(frameWith("song"));
  EXPECT_EQ(grouping.consoleWritten({2, 8}, "  song"), std::vector{name("song")});
}

TEST(SpeechQueue, DropsOnlyWhatTheNewUtteranceMakesPointless) {
  // The front of each queue is the oldest utterance. One marked as after a key empties the queue;
  // an unmarked name removes the waiting names only. The mark of a removed utterance moves to the
  // next one that stays, or to the new one if none does. So Play (key), Help Screen plus Replay
  // leaves Help Screen (key), Replay: one key still marks one utterance.
  const struct {
    const char* what;
    std::deque<Utterance> waiting;
    Utterance added;
    std::deque<Utterance> after;
  } cases[] = {
      {"a name drops the names before it, not the messages",
       {message("File List"), name("Exit"), message("Help Screen"), name("Play")},
       name("Replay"),
       {message("File List"), message("Help Screen"), name("Replay")}},
      {"a message drops nothing",
       {message("File List"), name("Exit")},
       message("Press any key"),
       {message("File List"), name("Exit"), message("Press any key")}},
      {"after a key everything before it goes",
       {message("File List"), name("Exit")},
       message("Enter the text to search for", true),
       {message("Enter the text to search for", true)}},
      {"a dropped name's key goes on to the name after it",
       {name("Play", true)},
       name("Replay"),
       {name("Replay", true)}},
      {"a dropped name's key goes on to the message after it, not further",
       {name("Play", true), message("Help Screen")},
       name("Replay"),
       {message("Help Screen", true), name("Replay")}},
      {"a message keeps its key when a name comes",
       {message("Help Screen", true)},
       name("Exit"),
       {message("Help Screen", true), name("Exit")}},
  };
  for (const auto& c : cases) {
    // enqueueUtterance changes the queue in place and the table is const, so each row works on a
    // copy.
    std::deque<Utterance> waiting = c.waiting;
    // 256 is far above the length of these queues, so nothing here is dropped for lack of room.
    enqueueUtterance(waiting, c.added, 256);
    EXPECT_EQ(waiting, c.after) << c.what;
  }
}

TEST(SpeechQueue, DropsTheOldestBeyondItsSizeButNotItsKey) {
  std::deque<Utterance> waiting = {message("one", true), message("two")};
  // With room for two, "one" goes and its key passes to "two".
  enqueueUtterance(waiting, message("three"), 2);
  EXPECT_EQ(waiting, (std::deque{message("two", true), message("three")}));
  // With room for one, both waiting messages go, and the key passes over "three" to reach "four".
  enqueueUtterance(waiting, message("four"), 1);
  EXPECT_EQ(waiting, (std::deque{message("four", true)}));
}

// --- whole runs on the virtual platform ----------------------------------------

std::string f(ScanCode key) { return extendedKey(key); }

// Keys a second apart, so that no key wait throws one away as typed ahead.
void typeKeys(VirtualPlatform& p, const std::vector<std::string>& keys) {
  // Times count on from the platform's present time: the first key comes at now + 1, the second at
  // now + 2.
  double at = p.now;
  for (const std::string& key : keys) p.pushKey(key, at += 1);
}

// The keys are queued before the loop starts, and the loop begins at Step::StartUp, so the result
// also holds what is said before the first key. The caller keeps p and can look at its other
// records afterwards, such as consoleOutput or reports.
std::vector<Utterance> spokenInRun(VirtualPlatform& p, const std::vector<std::string>& keys) {
  typeKeys(p, keys);
  Context ctx{p, State{}};
  StepLoop loop{ctx};
  testing::runUntilIdle(loop, Step::StartUp);
  return p.spoken;
}

VirtualPlatform& inMenuOf(VirtualPlatform& p, const char* fileList) {
  // With a player already configured the run goes straight to the menu; without this file it would
  // first ask for one, as the set-up test below shows.
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["all.fls"] = fileList;
  return p;
}

TEST(SpeechOfARun, StartsWithTheHeaderAndNamesEachAnnouncedMoveOnly) {
  // The entries are Exit, Play, Replay, abc, abd. Space goes to Play, Down quietly to Replay,
  // Space to abc, Backspace back to Replay, Down quietly to abc and Space to abd. The quiet stops
  // show only in where the next announced move lands.
  VirtualPlatform p;
  // Space and Backspace announce; the arrows move quietly.
  const auto said = spokenInRun(inMenuOf(p, "ABC.WAV\r\nABD.WAV\r\n"),
                                {" ", f(ScanCode::Down), " ", "\b", f(ScanCode::Down), " "});
  EXPECT_EQ(said, (std::vector{message("File List"), name("Exit"), name("Play", true),
                               name("abc", true), name("Replay", true), name("abd", true)}))
      << describe(said);
}

TEST(SpeechOfARun, SaysBlankForAnEntryWithoutAName) {
  VirtualPlatform p;
  const auto said = spokenInRun(inMenuOf(p, ""), {"\t"});  // a group jump finds no name
  EXPECT_EQ(said, (std::vector{message("File List"), name("Exit"), name("blank", true)}))
      << describe(said);
}

TEST(SpeechOfARun, ReadsTheHelpLineByLineThenTheEntryAfterTheKey) {
  VirtualPlatform p;
  const auto said = spokenInRun(inMenuOf(p, "ABC.WAV\r\n"), {f(ScanCode::F1), "q"});
  std::vector<Utterance> want = {message("File List"), name("Exit")};
  // The list holds two utterances before the first help line is added, so size() == 2 marks that
  // line alone as the answer to F1.
  for (const std::string& line : testing::spokenHelpLines())
    want.push_back(message(line, want.size() == 2));
  // "q" closes the help, and the entry the cursor was on is named again, this time as the answer
  // to a key.
  want.push_back(name("Exit", true));
  EXPECT_EQ(said, want) << describe(said);
}

TEST(SpeechOfARun, SaysTheSearchPromptAndTheNotFoundMessage) {
  VirtualPlatform p;
  // F2 brings the prompt, Enter the not-found message, and "q" dismisses that message and names
  // Play. The two letters typed cause no speech.
  const auto said =
      spokenInRun(inMenuOf(p, "ABC.WAV\r\n"), {f(ScanCode::F2), "z", "z", "\r", "q"});
  EXPECT_EQ(said, (std::vector{message("File List"), name("Exit"),
                               message("Enter the text to search for", true),
                               message("text not found press any key", true),
                               name("Play", true)}))
      << describe(said);
}

TEST(SpeechOfARun, SaysTheSetUpAndTheInformationTextButNoPlayerOutput) {
  VirtualPlatform p;
  p.files["tarnevol.txt"] = "Welcome\r\n\r\nto the menu\r\n";
  p.files["all.fls"] = "";
  // This text must be missing from the expected list, although trying player 1 produces it.
  p.programOutput["play"] = "playing the test sound\n";
  // "1" tries the first player, "y" accepts it and brings up the information text, and "q" answers
  // "Press any key" and opens the menu. The blank line in the text is skipped.
  const auto said = spokenInRun(p, {"1", "y", "q"});
  EXPECT_EQ(said,
            (std::vector{
                message("Please press the number of the sound player program to try"),
                message("1 = play"), message("2 = plany"), message("3 = nusound"),
                message("Press y to use this sound player", true),
                message("or if you didn't hear anything then press n to try a different player"),
                message("Welcome", true), message("to the menu"), message("Press any key"),
                message("File List", true), name("Exit")}))
      << describe(said);
}

TEST(SpeechOfARun, SaysTheInterpretersMessagesButNotWhatAProgramWrites) {
  VirtualPlatform p;
  inMenuOf(p, "");
  p.programOutput["play"] = "a player's own words\r\n";
  // A program whose output reaches the console, then one that is missing.
  p.onCommand = [&p](std::string_view line) {
    // Clearing still works as usual; only the batch file is replaced, by one command that writes
    // output and one that cannot be found.
    if (line == "cls") return p.clearInClsColour();
    if (line != "kelotemp.bat") return p.runInterpreter(line);
    p.runInterpreter("play song.wav");
    p.runInterpreter("nusound song.wav");
  };
  p.missingPrograms = {"nusound"};
  const auto said = spokenInRun(p, {" ", "\r"});
  // Without this check the test would also pass if the player's words had never reached the
  // console at all.
  EXPECT_NE(std::find(p.consoleOutput.begin(), p.consoleOutput.end(), "a player's own words\r\n"),
            p.consoleOutput.end())
      << "the program's output is shown";
  // The message takes the mark of the Enter key, so the header and entry of the menu drawn after
  // it are unmarked.
  EXPECT_EQ(said, (std::vector{message("File List"), name("Exit"), name("Play", true),
                               message("soundmenu: nusound: command not found", true),
                               message("File List"), name("Exit")}))
      << describe(said);
}

TEST(SpeechOfARun, SaysTheFailureReportAndItsKeyPrompt) {
  VirtualPlatform p;
  p.interpreterFails = true;  // "cls" cannot run
  p.interactive = true;
  const auto said = spokenInRun(p, {"q"});
  // An ASSERT, because the next check reads reports[0], which must not happen on an empty list.
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_EQ(said, (std::vector{message(p.reports[0]), message("Press any key")}))
      << describe(said);
}

}  // namespace
}  // namespace soundmenu
