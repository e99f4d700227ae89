// The data of a text file ends at its first Ctrl-Z, wherever the reads of
// the stream fall, and nothing after it is read.
#include "platform/text_data.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/chunked_stream.h"

namespace soundmenu {
namespace {

std::string allOf(TextData& data) {
  std::string out;
  for (std::string_view waiting = data.waiting(); !waiting.empty(); waiting = data.waiting()) {
    out += waiting;
    data.take(waiting.size());
  }
  return out;
}

TEST(TextData, EndsAtTheFirstCtrlZWhereverTheReadsFall) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string data;
  };
  const Case cases[] = {
      {"no Ctrl-Z: the whole file", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"a Ctrl-Z in the middle", "a\r\nb\x1a" "c\x1a", "a\r\nb"},
      {"a Ctrl-Z first", "\x1a" "abc", ""},
      {"NUL is data", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textDataOf(c.bytes), c.data) << c.what;
    for (const std::size_t chunk : {1u, 2u, 5u, 8192u}) {
      testing::ChunkedStream stream(c.bytes, chunk);
      TextData data(stream);
      EXPECT_EQ(allOf(data), c.data) << c.what << ", reads of " << chunk;
      EXPECT_EQ(data.peek(), -1) << c.what;
    }
  }
}

// A file of one Ctrl-Z and then an endless tail (a sparse file, a device)
// costs one read.
TEST(TextData, ReadsNothingPastTheCtrlZ) {
  struct Endless : ReadStream {
    int reads = 0;
    std::size_t read(char* buffer, std::size_t size) override {
      ++reads;
      std::string(size, reads == 1 ? 'x' : 'y').copy(buffer, size);
      if (reads == 1) buffer[3] = kCtrlZ;
      return size;
    }
  } stream;
  TextData data(stream);
  EXPECT_EQ(allOf(data), "xxx");
  EXPECT_EQ(data.peek(), -1);
  EXPECT_EQ(stream.reads, 1);
}

}  // namespace
}  // namespace soundmenu
