// One command line taken apart the way the command interpreter reads it:
// the redirections `<`, `>` and `>>` (anywhere in the line, with or without
// blanks around them) are lifted out, and what is left is split into words
// at blanks, a pair of double quotes grouping blanks and the characters
// < > into one word (the quotes themselves are dropped). No other character
// has a meaning of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soundmenu {

struct Redirection {
  std::string target;   // the name after the operator, quotes removed
  bool append = false;  // `>>`
};

struct ParsedCommand {
  std::string text;                // the line without its redirections, trimmed
  std::vector<std::string> words;  // `text` split into words
  std::optional<Redirection> input;
  std::optional<Redirection> output;
  // The operator of a redirection that names no file ("<", ">" or ">>");
  // empty when every redirection names one.
  std::string missingTarget;
};

ParsedCommand parseCommand(std::string_view line);

// True for the null device "NUL", in any case.
bool namesNullDevice(std::string_view name);

// Blanks and tabs at both ends removed.
std::string_view trimBlanks(std::string_view text);

}  // namespace soundmenu
