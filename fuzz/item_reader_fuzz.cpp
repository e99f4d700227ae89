// The player choice file's item reader agrees with a model of its stages
// on every input, whatever pieces the data comes in.
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/chunked_stream.h"
#include "fuzz/fuzz_input.h"
#include "playback/item_reader.h"

namespace {

// The stretch: from an opening double quote (kept) up to the next one, or
// unquoted up to a comma, a CR or a LF.
std::string stretchOf(const std::string& d, std::size_t i) {
  if (d[i] == '"') {
    const std::size_t close = d.find('"', i + 1);
    return d.substr(i, close == std::string::npos ? std::string::npos
                                                  : close - i);
  }
  const std::size_t end = d.find_first_of(",\r\n", i);
  return d.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

std::string itemOf(const std::string& stretch) {
  std::size_t i = stretch.find_first_not_of(" \t\n");
  if (i == std::string::npos) return "";
  if (stretch[i] == '"') {
    const std::size_t close = stretch.find('"', i + 1);
    return stretch.substr(i + 1, close == std::string::npos ? std::string::npos
                                                            : close - i - 1);
  }
  std::string item = stretch.substr(i);
  item.erase(item.find_last_not_of(' ') + 1);
  return item;
}

std::optional<std::string> modelItem(std::string_view raw) {
  raw = raw.substr(0, raw.find('\x1a'));
  std::string d;
  for (char c : raw)
    if (c != '\0') d += c;
  const std::size_t i = d.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  // Of a stretch only its first 4096 bytes are kept.
  return itemOf(stretchOf(d, i).substr(0, 4096));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view body = soundmenu::fuzz::body(data, size);
  const std::size_t piece = size == 0 ? 1 : data[0] % 17 + 1;
  soundmenu::testing::ChunkedStream stream(std::string(body), piece);
  const std::optional<std::string> expected = modelItem(body);
  std::optional<std::string> got;
  try {
    got = soundmenu::readFirstItem(stream);
  } catch (const soundmenu::OperationFailed&) {
  }
  if (got != expected) std::abort();
  return 0;
}
