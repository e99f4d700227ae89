#include "playback/item_reader.h"

#include <string_view>

#include "platform/text_data.h"

namespace soundmenu {

namespace {

constexpr char kQuote = '"';
// Of a stretch no more is kept than this, so that a huge file costs no
// memory; the rest is read past. An item is only ever a command line.
constexpr std::size_t kKeptStretch = 4096;

void keep(std::string& stretch, int c) {
  if (stretch.size() < kKeptStretch) stretch += static_cast<char>(c);
}

// The file's data with NULs dropped.
class ItemData {
 public:
  explicit ItemData(ReadStream& stream) : data_(stream) {}

  // The next byte without taking it; -1 at the end of the data.
  int peek() {
    int c = data_.peek();
    for (; c == 0; c = data_.peek()) data_.take();
    return c;
  }
  void take() { data_.take(); }

 private:
  TextData data_;
};

// From the opening double quote (kept) up to the next one or the end.
std::string quotedStretch(ItemData& data) {
  std::string stretch(1, kQuote);
  data.take();
  for (int c = data.peek(); c >= 0; c = data.peek()) {
    data.take();
    if (c == kQuote) break;
    keep(stretch, c);
  }
  return stretch;
}

// Up to a comma or a line end: CR, CR LF, or a LF alone as a Linux editor
// writes it, so that a second line never joins the first.
std::string unquotedStretch(ItemData& data) {
  std::string stretch;
  for (int c = data.peek(); c >= 0; c = data.peek()) {
    data.take();
    if (c == ',' || c == '\n') break;
    if (c == '\r') {
      if (data.peek() == '\n') data.take();
      break;
    }
    keep(stretch, c);
  }
  return stretch;
}

std::string itemWithin(std::string_view stretch) {
  const std::size_t start = stretch.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return "";
  std::string_view rest = stretch.substr(start);
  if (rest.front() == kQuote) {
    rest.remove_prefix(1);
    return std::string(rest.substr(0, rest.find(kQuote)));
  }
  // Only blanks are trimmed; a tab at the end stays.
  return std::string(rest.substr(0, rest.find_last_not_of(' ') + 1));
}

}  // namespace

std::string readFirstItem(ReadStream& stream) {
  ItemData data(stream);
  while (data.peek() == ' ') data.take();
  if (data.peek() < 0) throw OperationFailed("no item in the file");
  const std::string stretch =
      data.peek() == kQuote ? quotedStretch(data) : unquotedStretch(data);
  return itemWithin(stretch);
}

}  // namespace soundmenu
