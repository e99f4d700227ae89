/*
 * Flattens the utterances into one stream of words, each tagged with its utterance, and judges by
 * comparing runs of words at positions in that stream. Names and speech both pass through
 * `wordsOf`, so punctuation and sign words vanish from both sides before they are compared. A run
 * may cross utterances; the tags then lead back to the cut flag of each one it touches. The
 * judging functions return at the first condition that fails, with all that was heard in the
 * message.
 */
#include "tests/screenreaders/hearing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

namespace soundmenu::readers {

namespace {

// Words readers say in place of signs.
constexpr std::array<std::string_view, 6> kSignWords = {"dash",  "slash", "backslash",
                                                         "tilde", "star",  "dollar"};

// `utterance` is an index into the `Heard` that the stream was made from, so the two must be used
// together.
struct Word {
  std::string text;
  std::size_t utterance;
};

// "Play all" followed by "3 of 9" gives Play and all with index 0, then 3, of and 9 with index 1.
// An utterance without words adds nothing and so does not break a run.
std::vector<Word> wordStream(const Heard& heard) {
  std::vector<Word> stream;
  for (std::size_t u = 0; u < heard.utterances.size(); ++u)
    for (std::string& w : wordsOf(heard.utterances[u].text)) stream.push_back({std::move(w), u});
  return stream;
}

// An empty run matches nowhere, so a name made only of signs counts as not heard.
bool matchesAt(const std::vector<Word>& stream, std::size_t at,
               const std::vector<std::string>& words) {
  if (words.empty() || at + words.size() > stream.size()) return false;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (stream[at + i].text != words[i]) return false;
  return true;
}

// Overlapping runs count separately: "a a" is found in "a a a" at 0 and at 1.
std::vector<std::size_t> occurrences(const std::vector<Word>& stream,
                                     const std::vector<std::string>& words) {
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at < stream.size(); ++at)
    if (matchesAt(stream, at, words)) found.push_back(at);
  return found;
}

// The run must lie inside the stream, as one found by `matchesAt` does. One cut utterance is
// enough, even if it holds a single word of the run.
bool anyCut(const Heard& heard, const std::vector<Word>& stream, std::size_t at,
            std::size_t length) {
  for (std::size_t i = at; i < at + length; ++i)
    if (heard.utterances[stream[i].utterance].cut) return true;
  return false;
}

struct FirstName {
  std::string name;
  std::size_t at;
};

// The earliest position wins, and at the same position the order of `names` decides: with "Play"
// listed before "Play all", hearing "Play all" gives "Play".
std::optional<FirstName> firstName(const std::vector<Word>& stream,
                                   const std::vector<std::string>& names) {
  for (std::size_t at = 0; at < stream.size(); ++at)
    for (const std::string& name : names)
      if (matchesAt(stream, at, wordsOf(name))) return FirstName{name, at};
  return std::nullopt;
}

::testing::AssertionResult failure(const Heard& heard) {
  // Callers append their reason to the result, so it follows the list of utterances.
  return ::testing::AssertionFailure() << "\nheard:\n" << heard.describe();
}

}  // namespace

std::string Heard::describe() const {
  if (utterances.empty()) return "  (nothing)\n";
  std::string all;
  // Times are shown relative to the first utterance, which therefore reads +0.000.
  const double from = utterances.front().start;
  for (const Utterance& u : utterances) {
    char when[32];
    std::snprintf(when, sizeof when, "%+7.3f s ", u.start - from);
    all += std::string("  ") + when + "[" + u.text + "]" + (u.cut ? " (cut)" : "") + "\n";
  }
  return all;
}

// "my-song.mp3" gives my, song and mp3. Sign words are compared with case, so "dash" is dropped
// but "Dash" stays.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty() &&
        std::find(kSignWords.begin(), kSignWords.end(), word) == kSignWords.end())
      words.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      word += c;
    else
      flush();
  }
  // The last word has no separator after it to end it.
  flush();
  return words;
}

std::string firstNameHeard(const Heard& heard, const std::vector<std::string>& names) {
  const auto first = firstName(wordStream(heard), names);
  return first ? first->name : "";
}

::testing::AssertionResult heardFirstAndOnce(const Heard& heard, const std::string& name,
                                             const std::vector<std::string>& names) {
  const std::vector<Word> stream = wordStream(heard);
  const auto first = firstName(stream, names);
  if (!first) return failure(heard) << "no entry's name was heard, wanted " << name;
  if (first->name != name)
    return failure(heard) << "heard " << first->name << " first, wanted " << name;
  if (anyCut(heard, stream, first->at, wordsOf(name).size()))
    return failure(heard) << name << " was cut short";
  // Runs inside longer names count as well: "Song" is heard twice if "Song 2" follows it.
  if (const auto times = occurrences(stream, wordsOf(name)).size(); times != 1)
    return failure(heard) << name << " was heard " << times << " times";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult heardNothingElseFirst(const Heard& heard, const std::string& name,
                                                 const std::vector<std::string>& names) {
  const std::vector<Word> stream = wordStream(heard);
  const auto first = firstName(stream, names);
  // Hearing no name passes here, unlike in `heardFirstAndOnce`, and cut utterances are not looked
  // at.
  if (!first) return ::testing::AssertionSuccess();
  if (first->name != name)
    return failure(heard) << "heard " << first->name << " first, wanted " << name
                          << " or no name";
  if (const auto times = occurrences(stream, wordsOf(name)).size(); times != 1)
    return failure(heard) << name << " was heard " << times << " times";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult heardWholeFirstAndOnce(const Heard& heard, const std::string& name,
                                                  const std::vector<std::string>& keyWords) {
  const std::vector<Word> stream = wordStream(heard);
  const std::vector<std::string> words = wordsOf(name);
  const std::vector<std::size_t> found = occurrences(stream, words);
  if (found.empty()) return failure(heard) << "not heard whole: " << name;
  if (found.size() > 1) return failure(heard) << name << " was heard " << found.size() << " times";
  std::vector<std::string> before;
  // Words are checked singly, so each entry of `keyWords` must be one word; their order and number
  // do not matter. With page and down, "page down blank" before the name leaves "blank" and fails.
  for (std::size_t i = 0; i < found.front(); ++i)
    if (std::find(keyWords.begin(), keyWords.end(), stream[i].text) == keyWords.end())
      before.push_back(stream[i].text);
  if (!before.empty()) {
    std::string said;
    for (const std::string& w : before) said += (said.empty() ? "" : " ") + w;
    return failure(heard) << "heard \"" << said << "\" before " << name;
  }
  if (anyCut(heard, stream, found.front(), words.size()))
    return failure(heard) << name << " was cut short";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult heardWholeOnceInOrder(const Heard& heard,
                                                 const std::vector<std::string>& texts) {
  const std::vector<Word> stream = wordStream(heard);
  // The first position not taken by an earlier text. Other words may stand between texts, but
  // texts may not share any: in "a b c", "a b" sets this to 2, and "b c", found at 1, is out of
  // order.
  std::size_t after = 0;
  for (const std::string& text : texts) {
    const std::vector<std::string> words = wordsOf(text);
    const std::vector<std::size_t> found = occurrences(stream, words);
    if (found.empty()) return failure(heard) << "not heard whole: \"" << text << "\"";
    if (found.size() > 1)
      return failure(heard) << "heard " << found.size() << " times: \"" << text << "\"";
    if (found.front() < after) return failure(heard) << "heard out of order: \"" << text << "\"";
    if (anyCut(heard, stream, found.front(), words.size()))
      return failure(heard) << "cut short: \"" << text << "\"";
    after = found.front() + words.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace soundmenu::readers
