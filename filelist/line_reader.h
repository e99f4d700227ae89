// Reads a DOS text file line by line. A line ends at CR, which takes a LF
// right after it along. What a LF that follows no CR does depends on the
// file: in the file list (written by our own sort) it belongs to the line,
// and so does a CR right after such a LF; in a file a person edits by hand
// it ends the line too, as a Linux editor writes it. NUL bytes are dropped.
// The data ends at the physical end or at the first Ctrl-Z; the end of the
// data also ends the last line. Lines may be of any length.
#pragma once

#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/text_data.h"

namespace soundmenu {

enum class LineEnds {
  CarriageReturn,            // CR or CR LF; a lone LF is part of the line
  CarriageReturnOrLineFeed,  // CR, CR LF or a lone LF
};

class TextLineReader {
 public:
  // `name` names the file in the failure of a read past its end.
  explicit TextLineReader(ReadStream& stream, std::string name = "the file",
                          LineEnds lineEnds = LineEnds::CarriageReturn)
      : data_(stream), name_(std::move(name)), lineEnds_(lineEnds) {}

  // The next line, without its line end. Throws OperationFailed when no
  // data is left.
  std::string readLine();
  // The same into `line`, whose room is used again.
  void readLine(std::string& line);
  // True when no data is left or the next character is a Ctrl-Z.
  bool atEnd();

 private:
  int peek() { return data_.peek(); }
  void take() { data_.take(); }
  // Appends the buffered bytes up to the next one that needs a look of its
  // own (a line end, NUL), so that plain text goes in whole runs.
  void appendPlainRun(std::string& line);

  bool endsLine(int c, const std::string& line) const;

  TextData data_;
  std::string name_;
  LineEnds lineEnds_;
};

}  // namespace soundmenu
