// One interpreter run: a command line, or a batch file's lines one after
// the other, each taken apart by parseCommand. The only state that lasts
// from one line to the next is the echo flag, on when the run starts.
#include "platform/command_interpreter.h"

#include <algorithm>
#include <utility>

#include "platform/command_parser.h"
#include "platform/memory_stream.h"
#include "platform/platform.h"
#include "platform/text_data.h"
#include "text/ascii.h"

namespace soundmenu {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kMostChainedBatchFiles = 100;
// Lines end at LF, with or without a CR before it; a last line without a
// line end counts as a line. The views point into `data`.
std::vector<std::string_view> textLines(std::string_view data) {
  std::vector<std::string_view> lines;
  data = textDataOf(data);
  while (!data.empty()) {
    const std::size_t end = std::min(data.find('\n'), data.size());
    std::string_view line = data.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    data.remove_prefix(std::min(end + 1, data.size()));
  }
  return lines;
}

unsigned char foldedCase(char c) {
  return static_cast<unsigned char>(lowerAscii(c));
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return foldedCase(x) < foldedCase(y); });
}

bool endsWithBat(std::string_view word) {
  return lowerAscii(word).ends_with(".bat");
}

// A name that a line of the file list cannot hold: CR and LF end its line,
// Ctrl-Z ends the data.
bool breaksTextLines(std::string_view name) {
  return name.find_first_of("\r\n") != std::string_view::npos ||
         name.find(kCtrlZ) != std::string_view::npos;
}

// The lines of a batch file as textLines gives them, read as they are
// needed. Of a line only the first kMaxBatchLine + 1 bytes are kept, so
// that a file of one endless line (a sparse file, say) costs no memory for
// it; the line is then marked too long.
class BatchLines {
 public:
  explicit BatchLines(std::unique_ptr<ReadStream> in) : in_(std::move(in)), data_(*in_) {}

  // False at the end of the data.
  bool next(std::string& line, bool& tooLong) {
    line.clear();
    std::size_t length = 0;  // of the whole line, its line end left out
    char last = 0;
    bool any = false;
    for (std::string_view rest = data_.waiting(); !rest.empty(); rest = data_.waiting()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      keep(line, rest.substr(0, end));
      length += end;
      if (end > 0) last = rest[end - 1];
      any = true;
      data_.take(std::min(end + 1, rest.size()));
      if (end < rest.size()) break;  // the line ended
    }
    if (!any) return false;
    if (last == '\r') --length;  // CR LF ends a line as LF does
    if (line.size() > length) line.resize(length);
    tooLong = length > kMaxBatchLine;
    return true;
  }

 private:
  void keep(std::string& line, std::string_view piece) const {
    const std::size_t room = kMaxBatchLine + 1 > line.size() ? kMaxBatchLine + 1 - line.size() : 0;
    line.append(piece.substr(0, room));
  }

  std::unique_ptr<ReadStream> in_;
  TextData data_;
};

struct Streams {
  ProgramStream input;
  ProgramStream output;
  std::string inputData;  // what a built-in reads
};

struct BuiltInCall {
  InterpreterHost& host;
  const ParsedCommand& command;
  const std::string& input;
  bool& echo;
};

std::string clearScreen(BuiltInCall& call) {
  call.host.clearScreen();
  return "";
}

// Every entry but "." and "..", as a bare name. Arguments other than /B
// change nothing: there is no other form.
std::string listDirectory(BuiltInCall& call) {
  std::string out;
  for (const std::string& name : call.host.listDirectory()) {
    if (name == "." || name == ".." || breaksTextLines(name)) continue;
    out += name;
    out += kCrLf;
  }
  return out;
}

// Ascending, ignoring the case of A to Z so that names with the same
// initial stand together; equal lines keep their order.
// Sorts views of the input's lines, so that a long listing is not copied
// twice over while it is sorted.
std::string sortInput(BuiltInCall& call) {
  std::vector<std::string_view> lines = textLines(call.input);
  std::stable_sort(lines.begin(), lines.end(), lessIgnoringCase);
  std::string out;
  out.reserve(call.input.size() + lines.size() * kCrLf.size());
  for (std::string_view line : lines) {
    out += line;
    out += kCrLf;
  }
  return out;
}

// "ECHO text", "ECHO." for an empty line, "ECHO OFF" / "ECHO ON", and
// plain "ECHO" telling the state.
std::string echo(BuiltInCall& call) {
  std::string_view text = std::string_view(call.command.text).substr(4);
  if (!text.empty() && text.front() == '.') return std::string(text.substr(1)) + std::string(kCrLf);
  text = trimBlanks(text);
  const std::string word = lowerAscii(text);
  if (word == "off" || word == "on") {
    call.echo = word == "on";
    return "";
  }
  if (text.empty()) return call.echo ? "ECHO is on\r\n" : "ECHO is off\r\n";
  return std::string(text) + std::string(kCrLf);
}

using BuiltInRun = std::string (*)(BuiltInCall&);

struct BuiltIn {
  std::string_view name;
  BuiltInRun run;
};

constexpr BuiltIn kBuiltIns[] = {
    {"cls", clearScreen},     // the screen blank in the colour in force
    {"dir", listDirectory},   // bare names of the directory's entries
    {"echo", echo},           // a text, or batch lines echoed or not
    {"sort", sortInput},      // the input's lines in ascending order
};

const BuiltIn* findBuiltIn(std::string_view word) {
  std::string name = lowerAscii(word);
  if (name.starts_with("echo.")) name = "echo";
  for (const BuiltIn& b : kBuiltIns)
    if (b.name == name) return &b;
  return nullptr;
}

bool isRemark(std::string_view text) {
  const std::string head = lowerAscii(text.substr(0, 4));
  return head == "rem" || head == "rem " || head == "rem\t";
}

class Run {
 public:
  explicit Run(InterpreterHost& host) : host_(host) {}

  void commandLine(std::string_view line) {
    if (std::optional<std::string> batchFile = command(withoutAt(line)))
      batch(std::move(*batchFile));
  }

 private:
  static std::string_view withoutAt(std::string_view line) {
    std::string_view text = trimBlanks(line);
    if (!text.empty() && text.front() == '@') text = trimBlanks(text.substr(1));
    return text;
  }

  void message(std::string_view text) {
    host_.writeConsole("soundmenu: " + std::string(text) + std::string(kCrLf));
  }

  // Runs one command; a batch file it names is given back for the caller
  // to run, since one batch file named in another takes its place.
  std::optional<std::string> command(std::string_view text) {
    if (isRemark(text)) return std::nullopt;
    const ParsedCommand cmd = parseCommand(text);
    if (!cmd.missingTarget.empty()) {
      message("missing file name after " + cmd.missingTarget);
      return std::nullopt;
    }
    if (cmd.words.empty()) return std::nullopt;
    const BuiltIn* builtIn = findBuiltIn(cmd.words[0]);
    // A quoted name is never a built-in: ECHO takes its text from the line.
    if (builtIn != nullptr && !lowerAscii(cmd.text).starts_with(builtIn->name))
      builtIn = nullptr;
    if (builtIn == nullptr && endsWithBat(cmd.words[0])) {
      if (std::optional<std::string> batchFile = host_.resolve(cmd.words[0]))
        return batchFile;
    }
    Streams streams;
    if (!openStreams(cmd, builtIn != nullptr, streams)) return std::nullopt;
    if (builtIn != nullptr) {
      BuiltInCall call{host_, cmd, streams.inputData, echo_};
      deliver(streams.output, builtIn->run(call));
    } else {
      startProgram(cmd, streams);
    }
    return std::nullopt;
  }

  // The input is read before the output is created, so that a command
  // reading and writing the same file does not find it emptied.
  bool openStreams(const ParsedCommand& cmd, bool readInput, Streams& s) {
    if (cmd.input && !openInput(cmd.input->target, readInput, s)) return false;
    if (cmd.output) return openOutput(*cmd.output, s);
    return true;
  }

  bool openInput(const std::string& target, bool read, Streams& s) {
    if (namesNullDevice(target)) {
      s.input.kind = ProgramStream::Kind::Null;
      return true;
    }
    const std::optional<std::string> onDisk = host_.resolve(target);
    if (!onDisk) {
      message(target + ": file not found");
      return false;
    }
    s.input = {ProgramStream::Kind::File, *onDisk};
    if (!read) return true;
    std::optional<std::string> data = host_.readFile(*onDisk);
    if (!data) {
      message(target + ": cannot read file");
      return false;
    }
    s.inputData = std::move(*data);
    return true;
  }

  bool openOutput(const Redirection& r, Streams& s) {
    if (namesNullDevice(r.target)) {
      s.output.kind = ProgramStream::Kind::Null;
      return true;
    }
    const std::optional<std::string> onDisk = host_.resolve(r.target);
    if (!host_.writeFile(onDisk.value_or(r.target), "", r.append)) {
      message(r.target + ": cannot write file");
      return false;
    }
    s.output = {ProgramStream::Kind::File, onDisk.value_or(r.target)};
    return true;
  }

  void deliver(const ProgramStream& output, const std::string& text) {
    if (text.empty()) return;
    switch (output.kind) {
      case ProgramStream::Kind::Console:
        host_.writeConsole(text);
        break;
      case ProgramStream::Kind::Null:
        break;
      case ProgramStream::Kind::File:
        if (!host_.writeFile(output.name, text, true))
          message(output.name + ": cannot write file");
        break;
    }
  }

  // Every argument that names no file as written but one on disk when the
  // case of A to Z is ignored is passed as the name on disk.
  std::vector<std::string> resolvedArguments(const std::vector<std::string>& words) {
    std::vector<std::string> argv = words;
    for (std::size_t i = 1; i < argv.size(); ++i) {
      if (argv[i].empty()) continue;
      if (std::optional<std::string> onDisk = host_.resolve(argv[i])) argv[i] = *onDisk;
    }
    return argv;
  }

  void startProgram(const ParsedCommand& cmd, const Streams& s) {
    const std::string& name = cmd.words[0];
    // A batch file runs from the current directory only.
    // A name of nothing but quotes names no program.
    SpawnResult result;
    if (endsWithBat(name) || name.empty())
      result.outcome = SpawnOutcome::NotFound;
    else
      result = host_.spawn({resolvedArguments(cmd.words), s.input, s.output});
    switch (result.outcome) {
      case SpawnOutcome::Ran:
        if (result.failed) host_.showFailure(failureLine(name, result));
        break;
      case SpawnOutcome::NotFound:
        host_.showFailure("soundmenu: " + name + ": command not found");
        break;
      case SpawnOutcome::CannotStart:
        host_.showFailure("soundmenu: " + name + ": cannot start program");
        break;
      case SpawnOutcome::CannotOpenInput:
        message(s.input.name + ": cannot read file");
        break;
    }
  }

  // The program's own last word, under its name: "play: no default audio
  // device configured".
  static std::string failureLine(const std::string& name, const SpawnResult& result) {
    if (result.lastError.empty()) return "soundmenu: " + name + ": " + result.howItEnded;
    // sox's "play FAIL sox: ..." names its program already.
    if (result.lastError.starts_with(name + ":") || result.lastError.starts_with(name + " "))
      return result.lastError;
    return name + ": " + result.lastError;
  }

  void batch(std::string name) {
    std::optional<std::string> next = name;
    // A batch file that names itself, or two that name each other, would
    // run for ever.
    for (int chained = 0; next; ++chained) {
      if (chained == kMostChainedBatchFiles) {
        message(name + ": stopped after " + std::to_string(kMostChainedBatchFiles) +
                " batch files chained one to the next");
        return;
      }
      std::unique_ptr<ReadStream> file = host_.openFile(*next);
      if (!file) {
        message(*next + ": cannot read file");
        return;
      }
      const std::string current = std::move(*next);
      next.reset();
      BatchLines lines(std::move(file));
      std::string line;
      bool tooLong = false;
      for (std::size_t number = 1; lines.next(line, tooLong); ++number) {
        if (tooLong)
          message(current + " line " + std::to_string(number) + ": longer than " +
                  std::to_string(kMaxBatchLine) + " characters, not run");
        else
          next = batchLine(line);
        if (host_.stopRequested()) return;
        if (next) break;
      }
    }
  }

  std::optional<std::string> batchLine(std::string_view line) {
    std::string_view text = trimBlanks(line);
    const bool quiet = !text.empty() && text.front() == '@';
    if (quiet) text = trimBlanks(text.substr(1));
    // Blank lines and labels do nothing.
    if (text.empty() || text.front() == ':') return std::nullopt;
    if (echo_ && !quiet) host_.writeConsole("> " + std::string(text) + std::string(kCrLf));
    return command(text);
  }

  InterpreterHost& host_;
  bool echo_ = true;
};

}  // namespace

std::unique_ptr<ReadStream> InterpreterHost::openFile(std::string_view name) {
  std::optional<std::string> data = readFile(name);
  if (!data) return nullptr;
  return std::make_unique<MemoryReadStream>(std::move(*data));
}

void interpretCommandLine(InterpreterHost& host, std::string_view line) {
  if (line.size() > kMaxCommandLine)
    throw OperationFailed("command line longer than " + std::to_string(kMaxCommandLine) + " characters");
  Run(host).commandLine(line);
}

}  // namespace soundmenu
