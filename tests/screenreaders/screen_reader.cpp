#include "tests/screenreaders/screen_reader.h"

#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/harness/waits.h"

namespace soundmenu::readers {

namespace {

using namespace std::chrono_literals;

// A key is judged no sooner than the program has had time to act on it,
// and once speech has stopped this long, counted from no sooner than the
// program began to wait for input (asleep a pause and a margin after its
// last output). On two busy cores the readers began to speak at most
// 0.42 s after a key, and left at most 63 ms between the utterances of
// one key.
constexpr double kKeyActedOn = std::chrono::duration<double>(harness::kKeyActedOn).count();
constexpr double kSilence = 0.6;
// For a slow reader on a busy two-core machine with a sanitizer build.
constexpr std::chrono::milliseconds kDeadline = 60s;

const std::filesystem::path kFenrirSettings = "/etc/fenrirscreenreader/settings/settings.conf";
const std::filesystem::path kFenrirPtyKeys = "/etc/fenrirscreenreader/keyboard/pty.conf";
const std::filesystem::path kYasrSettings = "/etc/yasr/yasr.conf";

// The stand-in synthesizer, beside this file in the source tree.
std::filesystem::path synthesizer() { return SOUNDMENU_SYNTHESIZER; }

// Single quotes for sh: the test's paths hold none.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

void writeExecutable(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  chmod(path.c_str(), 0755);
}

std::vector<std::string> fenrirCommand(const std::filesystem::path& launcher,
                                       const std::filesystem::path& log,
                                       const std::filesystem::path& dir) {
  // fenrir splits the command as a shell would and puts the text in for
  // fenrirText, the rate in words a minute for fenrirRate.
  const std::string speech = "/usr/bin/python3 " + synthesizer().string() + " command " +
                             log.string() + " fenrirRate \"fenrirText\"";
  const std::string overrides =
      "sound#enabled=False;speech#genericSpeechCommand=" + speech +
      ";screen#driver=ptyDriver;keyboard#driver=ptyDriver;keyboard#keyboardLayout=" +
      kFenrirPtyKeys.string() + ";general#debugFile=" + (dir / "fenrir-debug.log").string() +
      ";remote#enable=False;remote#driver=dummyDriver;general#shell=" + launcher.string();
  return {"/usr/bin/python3", "/usr/bin/fenrir", "-s", kFenrirSettings.string(), "-o",
          overrides};
}

std::vector<std::string> yasrCommand(const std::filesystem::path& launcher,
                                     const std::filesystem::path& log,
                                     const std::filesystem::path& dir) {
  // yasr keeps the port's command in a small buffer: a short script
  // starts the server.
  const auto server = dir / "synth";
  writeExecutable(server, "#!/bin/sh\nexec /usr/bin/python3 " + quoted(synthesizer().string()) +
                              " emacspeak " + quoted(log.string()) + "\n");
  std::ifstream in(kYasrSettings);
  if (!in) throw std::runtime_error("yasr is not installed; tools/install-deps.sh installs it");
  std::string settings;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("synthesizer=", 0) == 0)
      line = "synthesizer=emacspeak server";
    else if (line.rfind("synthesizer port=", 0) == 0)
      line = "synthesizer port=|" + server.string();
    settings += line + "\n";
  }
  const auto conf = dir / "yasr.conf";
  std::ofstream(conf) << settings;
  return {"/usr/bin/yasr", "-C", conf.string(), launcher.string()};
}

// The X keys a user presses for the bytes a Linux console sends.
std::string xKeys(std::string_view bytes) {
  static const std::vector<std::pair<std::string_view, const char*>> kKeys = {
      {console::kEnter, "Return"},     {console::kEsc, "Escape"},
      {console::kTab, "Tab"},          {console::kBackspace, "BackSpace"},
      {console::kUp, "Up"},            {console::kDown, "Down"},
      {console::kRight, "Right"},      {console::kLeft, "Left"},
      {console::kHome, "Home"},        {console::kEnd, "End"},
      {console::kPageUp, "Prior"},     {console::kPageDown, "Next"},
      {console::kKeypad5, "KP_Begin"}, {console::kF1, "F1"},
      {console::kF2, "F2"},            {console::kF3, "F3"},
      {" ", "space"},                  {"`", "grave"},
      {"\\", "backslash"},            {"-", "minus"},
      {".", "period"}};
  for (const auto& [sent, key] : kKeys)
    if (bytes == sent) return key;
  if (bytes.size() == 1 && std::isalnum(static_cast<unsigned char>(bytes[0])))
    return std::string(bytes);
  throw std::invalid_argument("no X key for the bytes \"" + std::string(bytes) + "\"");
}

}  // namespace

bool skipsKnownFaults() {
  const char* value = std::getenv("SOUNDMENU_READERS_MEASURE");
  return value == nullptr || std::string_view(value) != "1";
}

std::string readerName(Reader reader) {
  switch (reader) {
    case Reader::Fenrir: return "fenrir";
    case Reader::Yasr: return "yasr";
    case Reader::Orca: return "orca";
  }
  return "?";
}

double ScreenReaderSession::now() { return secondsNow(); }

ScreenReaderSession::ScreenReaderSession(
    Reader reader, const e2e::Sandbox& box,
    std::vector<std::pair<std::string, std::string>> environment,
    std::vector<std::string> arguments, int rows)
    : reader_(reader) {
  const auto dir = box.sounds().parent_path() / "reader";
  std::filesystem::create_directory(dir);
  log_ = dir / "speech.log";
  std::ofstream{log_};
  const auto pidFile = dir / "program.pid";
  harness::PtyOptions program = box.program(std::move(arguments));
  for (auto& variable : environment) program.environment.push_back(std::move(variable));
  const auto launcher = dir / "launch";
  // Orca reads a terminal that it already follows: the program starts when
  // Enter is pressed, as from a shell's prompt.
  writeLauncher(launcher, pidFile, program, reader == Reader::Orca);

  if (reader == Reader::Orca) {
    desktop_ = std::make_unique<Desktop>(dir / "desktop", launcher,
                                         std::vector<std::string>{"orca", synthesizer().string(),
                                                                  log_.string()});
    if (!waitFor([&] { return watchProgram(pidFile); }))
      throw std::runtime_error("GNOME Terminal did not start the launcher; see " +
                               desktop_->logs().string());
    listen(now());  // Orca's greeting and the window's title
    const double from = now();
    send(console::kEnter);
    heardAtStart_ = listen(from);
    return;
  }
  harness::PtyOptions options;
  options.term = "linux";
  options.rows = rows;
  options.workingDirectory = dir;
  options.argv = reader == Reader::Fenrir ? fenrirCommand(launcher, log_, dir)
                                          : yasrCommand(launcher, log_, dir);
  if (!std::filesystem::exists(options.argv[reader == Reader::Fenrir ? 1 : 0]))
    throw std::runtime_error(readerName(reader) +
                             " is not installed; tools/install-deps.sh installs it");
  const double from = now();
  terminal_ = std::make_unique<harness::PtyTerminal>(options);
  const bool started = terminal_->waitFor([&](const harness::PtyTerminal&) {
    return watchProgram(pidFile);
  }, kDeadline);
  if (!started)
    throw std::runtime_error(readerName(reader) + " did not start the program:\n" +
                             terminal_->dump());
  heardAtStart_ = listen(from);
}

ScreenReaderSession::~ScreenReaderSession() {
  terminal_.reset();  // ends the reader
  // The program runs in the reader's pseudo-terminal, a session of its own,
  // and is ended with it; make sure, if it is still this program.
  if (program_.pid() > 0 && harness::procFile(program_.pid(), "comm").rfind("soundmenu", 0) == 0)
    kill(program_.pid(), SIGKILL);
  desktop_.reset();
}

bool ScreenReaderSession::watchProgram(const std::filesystem::path& pidFile) {
  pid_t pid = -1;
  if (!(std::ifstream(pidFile) >> pid)) return false;
  program_.watch(pid);
  return true;
}

void ScreenReaderSession::send(std::string_view bytes) {
  if (terminal_)
    terminal_->send(bytes);
  else
    desktop_->key(xKeys(bytes));
}

bool ScreenReaderSession::waitFor(const std::function<bool()>& done) {
  if (terminal_)
    return terminal_->waitFor([&](const harness::PtyTerminal&) { return done(); }, kDeadline);
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::string ScreenReaderSession::describePicture() {
  return terminal_ ? terminal_->dump() : "(logs in " + desktop_->logs().string() + ")\n";
}

::testing::AssertionResult ScreenReaderSession::quits() {
  // Nothing is judged here: Enter follows once the program has taken Home,
  // whatever the reader still says.
  send(console::kHome);
  if (!waitFor([&] { return program_.idle(); }))
    return ::testing::AssertionFailure() << readerName(reader_)
                                         << ": the program did not take Home\n"
                                         << describePicture();
  send(console::kEnter);
  const bool ended = terminal_ ? terminal_->waitForExit()
                               : waitFor([&] { return program_.ended(); });
  if (!ended)
    return ::testing::AssertionFailure() << readerName(reader_)
                                         << ": the program did not end on Exit\n"
                                         << describePicture();
  return ::testing::AssertionSuccess();
}

Heard ScreenReaderSession::press(std::string_view bytes) {
  if (reader_ == Reader::Fenrir && bytes == console::kEsc) {
    const double from = now();
    terminal_->send("\x1b:");  // fenrir's bypass: the next key goes through
    listen(from);
  }
  const double from = now();
  send(bytes);
  return listen(from);
}

Heard ScreenReaderSession::listen(double from) {
  double idleSince = 0;
  SpeechLog log;
  const bool quiet = waitFor([&] {
    const double t = now();
    if (!program_.idle()) {
      idleSince = 0;
      return false;
    }
    if (idleSince == 0) idleSince = t;
    log = readSpeechLog(log_);
    if (log.speaking()) return false;
    const double quietFrom = std::max({log.lastEvent, idleSince, from + kKeyActedOn - kSilence});
    return t - quietFrom >= kSilence;
  });
  log = readSpeechLog(log_);
  Heard heard;
  for (const Utterance& u : log.utterances)
    if (u.start >= from) heard.utterances.push_back(u);
  if (!quiet)
    ADD_FAILURE() << readerName(reader_) << ": the program or the speech did not settle\n"
                  << heard.describe() << describePicture();
  return heard;
}

}  // namespace soundmenu::readers
