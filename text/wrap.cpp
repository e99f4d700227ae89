#include "text/wrap.h"

#include <algorithm>

#include "text/utf8.h"
#include "text/width.h"

namespace soundmenu {

namespace {

// Puts as much of `word` as fits into whole lines of `columns` cells, and
// keeps what is left over (narrower than a line) in `line`.
void cutWord(std::string_view word, int columns, std::vector<std::string>& lines,
             std::string& line, int& lineCells) {
  while (textCells(word) > columns) {
    int cells = 0;
    std::string_view piece = firstCells(word, columns, cells);
    if (piece.empty()) piece = word.substr(0, characterBytes(word, 0));
    lines.emplace_back(piece);
    word.remove_prefix(piece.size());
  }
  line = word;
  lineCells = textCells(word);
}

}  // namespace

std::vector<std::string> wrapToCells(std::string_view text, int columns) {
  columns = std::max(columns, 1);
  std::vector<std::string> lines;
  std::string line;
  int lineCells = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const int wordCells = textCells(word);
    if (!line.empty() && lineCells + 1 + wordCells <= columns) {
      line += ' ';
      line += word;
      lineCells += 1 + wordCells;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    cutWord(word, columns, lines, line, lineCells);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace soundmenu
