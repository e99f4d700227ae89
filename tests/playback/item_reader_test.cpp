/*
 * Feeds byte strings to readFirstItem through a stream that returns a set number of bytes per
 * read, and compares the item it gives. itemOf turns OperationFailed into nullopt, so the table
 * can tell data with no item from an item that is empty. The table's cases run with tiny and with
 * large reads, since the result must not depend on where a read ends.
 */
#include "playback/item_reader.h"

#include <gtest/gtest.h>

#include "tests/support/chunked_stream.h"

#include <algorithm>
#include <optional>

namespace soundmenu {
namespace {

using testing::ChunkedStream;

std::optional<std::string> itemOf(const std::string& data, std::size_t chunk) {
  ChunkedStream stream(data, chunk);
  try {
    return readFirstItem(stream);
  } catch (const OperationFailed&) {
    return std::nullopt;
  }
}

struct ItemCase {
  const char* what;
  std::string data;
  std::optional<std::string> item;  // nullopt: the read fails
};

using namespace std::string_literals;

// A line end or comma makes even an empty stretch an item: four blanks and CR LF give "", while
// blanks with no line end before the data stops fail.
TEST(ItemReader, TakesTheFirstItemOfTheFirstStretch) {
  const ItemCase cases[] = {
      {"blanks around", "   play   \r\nx\r\n", "play"},
      {"comma ends it", "play,x\r\n", "play"},
      {"player with options", "nusound /v:10\r\n", "nusound /v:10"},
      {"quoted text", "\"my player\" /q\r\n", "my player"},
      {"quoted, blanks before", "   \"a b\"", "a b"},
      {"quote keeps commas and line ends", "\"a, b\r\nc\",d", "a, b\r\nc"},
      {"unclosed quote runs to the end", "\"open", "open"},
      {"tab then quoted", "\t \"q\" tail", "q"},
      {"quote inside a stretch stays", "a\"b\r\n", "a\"b"},
      {"empty first line", "\r\nplay\r\n", ""},
      {"only blanks before the line end", "    \r\nplay\r\n", ""},
      {"leading comma", ",play\r\n", ""},
      {"CR alone ends it", "play\rnext", "play"},
      {"CR LF ends it", "pl\r\nay", "pl"},
      {"LF alone ends it, as a Linux editor writes", "play -q\n# my player\n", "play -q"},
      {"LF inside ends it", "pl\nay\r\n", "pl"},
      {"LF first is an empty first line", "\nplay\n", ""},
      {"LF alone is an empty item", "\n", ""},
      {"NUL dropped", "p\0la\0y\r\n"s, "play"},
      {"NUL among leading blanks", "\0 \0 play"s, "play"},
      {"NUL between CR and LF", "pl\r\0\nay"s, "pl"},
      {"Ctrl-Z ends the data", "play\x1A" "rest", "play"},
      {"Ctrl-Z ends a quoted stretch", "\"pl\x1A" "ay\"", "pl"},
      {"trailing tab stays", "\tplay\t \r\n", "play\t"},
      {"no line end", "play", "play"},
      {"zero length", "", std::nullopt},
      {"Ctrl-Z first", "\x1Aplay", std::nullopt},
      {"only blanks, no line end", "     ", std::nullopt},
      {"only NULs", "\0\0"s, std::nullopt},
      {"blanks then Ctrl-Z", "  \x1A", std::nullopt},
  };
  for (const ItemCase& c : cases) {
    // Reads of one byte part CR from LF and a quote from its text; 65536 bytes hold a whole case
    // in one read.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16}) {
      EXPECT_EQ(itemOf(c.data, chunk), c.item) << c.what << ", chunk " << chunk;
    }
  }
}

// Of a long item only its first kilobytes are kept, whatever the file
// holds after them: long enough to tell it is longer than a command line.
TEST(ItemReader, KeepsTheStartOfALongItem) {
  const std::string longItem(100000, 'x');
  // Skipped leading blanks do not count towards the 4096 characters kept.
  EXPECT_EQ(itemOf("  " + longItem + "  ,y", 4096), std::string(4096, 'x'));
  // The opening quote does count, which leaves 4095 for the text inside.
  EXPECT_EQ(itemOf("\"" + longItem + "\"", 4096), std::string(4095, 'x'));
  EXPECT_EQ(itemOf(std::string(200, 'p'), 4096), std::string(200, 'p'));
}

}  // namespace
}  // namespace soundmenu
