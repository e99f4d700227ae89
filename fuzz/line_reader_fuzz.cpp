// The text line reader, fed its data in pieces of any size, gives the same
// lines as a plain model of the rules that works on the whole data at once.
#include <cstdlib>
#include <string>
#include <vector>

#include "filelist/line_reader.h"
#include "tests/support/chunked_stream.h"
#include "fuzz/fuzz_input.h"

namespace {

// The model: the data ends at the first Ctrl-Z; a CR ends a line (taking a
// LF right after it) unless the line so far ends in a LF that no CR came
// before; with Linux line ends taken, a LF ends a line too; NULs count as
// data but are left out of the line.
std::vector<std::string> modelLines(std::string_view data, bool linuxToo) {
  data = data.substr(0, data.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < data.size()) {
    std::string line;
    while (i < data.size()) {
      const char c = data[i++];
      if (c == '\0') continue;
      if (c == '\n' && linuxToo) break;
      const std::size_t n = line.size();
      const bool loneLineFeedBefore =
          n > 0 && line[n - 1] == '\n' && (n < 2 || line[n - 2] != '\r');
      if (c == '\r' && !loneLineFeedBefore) {
        if (i < data.size() && data[i] == '\n') ++i;
        break;
      }
      line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view body = soundmenu::fuzz::body(data, size);
  const std::size_t piece = size == 0 ? 1 : data[0] % 17 + 1;
  soundmenu::testing::ChunkedStream stream(std::string(body), piece);
  const bool linuxToo = size > 0 && (data[0] & 0x80) != 0;
  soundmenu::TextLineReader reader(
      stream, "the file",
      linuxToo ? soundmenu::LineEnds::CarriageReturnOrLineFeed
               : soundmenu::LineEnds::CarriageReturn);
  const std::vector<std::string> expected = modelLines(body, linuxToo);
  std::size_t k = 0;
  while (!reader.atEnd()) {
    if (k >= expected.size() || reader.readLine() != expected[k]) std::abort();
    ++k;
  }
  if (k != expected.size()) std::abort();
  try {
    reader.readLine();
    std::abort();  // reading with no data left must fail
  } catch (const soundmenu::OperationFailed&) {
  }
  return 0;
}
