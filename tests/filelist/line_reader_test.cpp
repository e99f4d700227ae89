/*
 * Checks how a text reader splits a stream into lines under its two line-end rules. readAll()
 * collects lines until atEnd(), then demands that one more read throws. Both tables are run with
 * several chunk sizes, so a line end cut in two by a read must give the same lines as one that
 * arrives whole. A stream that fails at once covers the error path.
 */
#include "filelist/line_reader.h"

#include <gtest/gtest.h>

#include "tests/support/chunked_stream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace soundmenu {
namespace {

using namespace std::string_literals;

using testing::ChunkedStream;

// Fails on its first read, as a disk that is not ready.
class FailingStream : public ReadStream {
 public:
  std::size_t read(char*, std::size_t) override {
    throw OperationFailed("disk not ready");
  }
};

// atEnd() has to be true right after a final line end: "A\r" is one line, with no empty one behind
// it.
std::vector<std::string> readAll(ReadStream& stream,
                                 LineEnds ends = LineEnds::CarriageReturn) {
  TextLineReader reader(stream, "the file", ends);
  std::vector<std::string> lines;
  while (!reader.atEnd()) lines.push_back(reader.readLine());
  EXPECT_THROW(reader.readLine(), OperationFailed) << "read past the end";
  return lines;
}

struct LineCase {
  const char* what;
  std::string data;
  std::vector<std::string> lines;
};

TEST(TextLineReader, SplitsDosTextAsTheLoadExpects) {
  const std::string longLine(20000, 'x');
  // Under this rule a CR straight after a lone LF is text. In "\n\r\n\rB\r" the first LF is lone,
  // so the CR after it is kept; the LF after that CR is not lone, so the next CR ends the line and
  // B starts a new one. A NUL after the last line end is dropped but still makes an empty line.
  const LineCase cases[] = {
      {"CR ends a line", "A\rB\r", {"A", "B"}},
      {"CR LF ends a line", "A\r\nB\r\n", {"A", "B"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"a lone LF belongs to the line", "A\nB\r\n", {"A\nB"}},
      {"a LF-only file is one line", "A.WAV\nB.WAV\n", {"A.WAV\nB.WAV\n"}},
      {"a CR after a lone LF belongs to the line", "A\n\rB\r\n", {"A\n\rB"}},
      {"a LF after such a CR is no lone LF", "\n\r\n\rB\r", {"\n\r\n", "B"}},
      {"NULs are dropped but are data", "A\0B\r\n\0"s, {"AB", ""}},
      {"Ctrl-Z in the middle ends the data", "A\r\nB\x1A" "C\r\n", {"A", "B"}},
      {"Ctrl-Z after a line end", "A\r\n\x1A" "B\r\n", {"A"}},
      {"last line without a line end", "A\r\nB", {"A", "B"}},
      {"empty data", "", {}},
      {"Ctrl-Z first counts as empty", "\x1A" "A\r\n", {}},
      {"a long line", longLine + "\r\nB\r\n", {longLine, "B"}},
  };
  for (const LineCase& c : cases) {
    // One byte at a time parts every CR from its LF, three bytes move the cuts, and 1 << 20
    // exceeds the longest data here.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      ChunkedStream stream(c.data, chunk);
      EXPECT_EQ(readAll(stream), c.lines) << c.what << ", chunk " << chunk;
    }
  }
}

// The files a person edits by hand: a Linux editor's lone LF ends a line
// too, and CR LF stays one line end.
TEST(TextLineReader, HandEditedTextTakesLinuxLineEndsToo) {
  // Only CR directly followed by LF is a single line end. In "a\r\0\nb" the dropped NUL still
  // parts the two, so the LF ends an empty line of its own.
  const LineCase cases[] = {
      {"LF ends a line", "one\ntwo\n", {"one", "two"}},
      {"CR LF is one line end", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone ends a line", "one\rtwo", {"one", "two"}},
      {"line ends mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines of LFs", "\n\n", {"", ""}},
      {"NUL between CR and LF", "a\r\0\nb"s, {"a", "", "b"}},
      {"Ctrl-Z still ends the data", "a\nb\x1A\nc", {"a", "b"}},
  };
  for (const LineCase& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
      ChunkedStream stream(c.data, chunk);
      EXPECT_EQ(readAll(stream, LineEnds::CarriageReturnOrLineFeed), c.lines)
          << c.what << ", chunk " << chunk;
    }
  }
}

TEST(TextLineReader, AReadThatFailsIsAnOperationFailure) {
  FailingStream stream;
  // Built outside the expectation, so the constructor must not read; the failure belongs to
  // readLine().
  TextLineReader reader(stream);
  EXPECT_THROW(reader.readLine(), OperationFailed);
}

}  // namespace
}  // namespace soundmenu
