/*
 * Cuts a report into lines with reportLines, for the screen or for printing.
 */
#include "platform/failure_report.h"

#include <algorithm>

#include "text/control.h"

namespace soundmenu {

std::vector<std::string> reportLines(std::string_view report) {
  std::vector<std::string> lines;
  while (!report.empty()) {
    // Without a further '\n' the rest is the last line; "a\n\nb" gives "a", "" and "b", while a
    // closing '\n' adds no empty line.
    const std::size_t end = std::min(report.find('\n'), report.size());
    lines.emplace_back(report.substr(0, end));
    report.remove_prefix(std::min(end + 1, report.size()));
  }
  return lines;
}

void writeReport(Screen& screen, std::string_view report) {
  screen.writeConsole("", true);
  for (const std::string& line : reportLines(report)) screen.writeConsole(line, true);
}

std::string printedReport(std::string_view report, std::string_view lineEnd) {
  std::string out;
  for (const std::string& line : reportLines(report)) {
    out += printableText(line);
    out += lineEnd;
  }
  return out;
}

}  // namespace soundmenu
