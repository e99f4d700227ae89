// The command interpreter, run on fuzzed command lines and batch files
// against a scratch directory with real files: it starts no program that
// the text does not name, and touches no file outside the directory, nor
// one named after the NUL device. Programs are recorded, never started.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/command_interpreter.h"
#include "platform/command_parser.h"
#include "platform/platform.h"
#include "platform/terminal/posix_host_files.h"
#include "text/ascii.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSentinel = "outside must not change";

struct Scratch {
  fs::path root, inside;
  Scratch() {
    char name[] = "/tmp/soundmenu-fuzz-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    root = name;
    inside = root / "inside";
    fs::create_directory(inside);
    std::ofstream(root / "outside.txt") << kSentinel;
  }
  void reset(std::string_view batch) {
    for (const auto& e : fs::directory_iterator(inside)) fs::remove_all(e.path());
    std::ofstream(inside / "x.bat", std::ios::binary) << batch;
    std::ofstream(inside / "SONG.WAV") << "riff";
    std::ofstream(inside / "a.fls") << "B.WAV\r\nA.WAV\r\n";
  }
  void check() const {
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root)) {
      ++entries;
      const std::string n = e.path().filename();
      if (n != "inside" && n != "outside.txt") std::abort();
    }
    if (entries != 2) std::abort();
    std::ifstream in(root / "outside.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text != kSentinel) std::abort();
    for (const auto& e : fs::directory_iterator(inside)) {
      if (!e.is_regular_file()) std::abort();
      if (soundmenu::namesNullDevice(e.path().filename().string())) std::abort();
    }
  }
};

std::string withoutQuotes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

class RecordingHost : public soundmenu::InterpreterHost {
 public:
  // Quotes only group words, so a program is looked for in the text
  // without them.
  RecordingHost(soundmenu::PosixFiles& files, std::string_view text)
      : files_(files), text_(withoutQuotes(text)) {}

  std::vector<std::string> listDirectory() override { return files_.listDirectory(); }
  std::optional<std::string> resolve(std::string_view n) override { return files_.resolve(n); }
  std::optional<std::string> readFile(std::string_view n) override { return files_.readFile(n); }
  bool writeFile(std::string_view n, std::string_view b, bool append) override {
    return files_.writeFile(n, b, append);
  }
  soundmenu::SpawnResult spawn(const soundmenu::ProgramRun& run) override {
    const std::string& program = run.argv.at(0);
    // The program must be one the text names (case aside).
    if (program.empty() ||
        soundmenu::lowerAscii(text_).find(soundmenu::lowerAscii(program)) ==
            std::string::npos)
      std::abort();
    for (const auto* stream : {&run.input, &run.output})
      if (stream->kind == soundmenu::ProgramStream::Kind::File &&
          (stream->name.find('/') != std::string::npos ||
           soundmenu::namesNullDevice(stream->name)))
        std::abort();
    return soundmenu::spawnResult(soundmenu::SpawnOutcome::Ran);
  }
  void writeConsole(std::string_view) override {}
  void showFailure(std::string_view) override {}
  void clearScreen() override {}
  // A batch file that names itself runs until the user stops it, as the
  // user would with Ctrl-C.
  bool stopRequested() override { return ++checks_ > 2000; }

 private:
  soundmenu::PosixHostFiles files_;
  std::string text_;
  int checks_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static Scratch scratch;
  const std::string_view body = soundmenu::fuzz::body(data, size);
  // The first line is the command line, the rest the batch file x.bat.
  const std::size_t cut = body.find('\n');
  const std::string_view line = body.substr(0, cut);
  const std::string_view batch =
      cut == std::string_view::npos ? std::string_view{} : body.substr(cut + 1);
  scratch.reset(batch);
  soundmenu::PosixFiles files(scratch.inside.string());
  RecordingHost host(files, body);
  try {
    soundmenu::interpretCommandLine(host, line);
  } catch (const soundmenu::OperationFailed&) {
    // Too long a line, refused before anything runs, or a redirection
    // onto something that is no regular file.
  }
  scratch.check();
  return 0;
}
