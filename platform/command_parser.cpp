/*
 * Takes a command line apart in one pass. parseCommand copies characters to the remaining text
 * until it meets a redirection operator outside quotes, then passes its index to readTarget, which
 * moves it past the file name. Quotes stay in the remaining text, since splitWords needs them
 * afterwards to group blanks.
 */
#include "platform/command_parser.h"

#include "text/ascii.h"

namespace soundmenu {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isRedirection(char c) { return c == '<' || c == '>'; }

// One word from `i` on: quotes group and are dropped; an unquoted blank or
// redirection operator ends it.
std::string readTarget(std::string_view line, std::size_t& i) {
  std::string word;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // The ending character stays at `i` for parseCommand, so in "<a>b" the '>' that ends "a"
    // starts the next redirection.
    if (!quoted && (isBlank(c) || isRedirection(c))) break;
    word += c;
  }
  return word;
}

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty word of its own
    } else if (!quoted && isBlank(c)) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool namesNullDevice(std::string_view name) { return sameIgnoringCase(name, "nul"); }

ParsedCommand parseCommand(std::string_view line) {
  ParsedCommand cmd;
  std::string rest;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || !isRedirection(c)) {
      rest += c;
      ++i;
      continue;
    }
    // A later redirection in the same direction replaces an earlier one: "echo a>x b>y" leaves the
    // text "echo a b" and the output y.
    Redirection r;
    ++i;
    if (c == '>' && i < line.size() && line[i] == '>') {
      r.append = true;
      ++i;
    }
    const std::string_view op = r.append ? ">>" : c == '>' ? ">" : "<";
    while (i < line.size() && isBlank(line[i])) ++i;
    r.target = readTarget(line, i);
    if (r.target.empty()) {
      // A target of "" lands here too; the first operator without a name is the one kept.
      if (cmd.missingTarget.empty()) cmd.missingTarget = std::string(op);
      continue;
    }
    (c == '<' ? cmd.input : cmd.output) = r;
  }
  cmd.text = trimBlanks(rest);
  cmd.words = splitWords(cmd.text);
  return cmd;
}

}  // namespace soundmenu
