// Judging what a listener heard after one key, word by word.
//
// Utterances are taken as a stream of words (letters and digits; the words a
// reader says for a sign, such as "slash", are left out on both sides, as
// readers differ in which signs they name). Names and texts match as runs of
// whole words, case counted: "Play" is the menu's entry, "play" a player.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/screenreaders/speech_log.h"

namespace soundmenu::readers {

// What was said from one moment on, in order.
struct Heard {
  std::vector<Utterance> utterances;
  // Every utterance on a line of its own, for failure messages.
  std::string describe() const;
};

std::vector<std::string> wordsOf(std::string_view text);

// The first name of `names` heard, "" when none was.
std::string firstNameHeard(const Heard& heard, const std::vector<std::string>& names);

// The first name of `names` heard is `name`, its utterance was not cut, and
// `name` was heard exactly once.
::testing::AssertionResult heardFirstAndOnce(const Heard& heard, const std::string& name,
                                             const std::vector<std::string>& names);

// No name of `names` was heard, or the first one is `name`, heard once.
::testing::AssertionResult heardNothingElseFirst(const Heard& heard, const std::string& name,
                                                 const std::vector<std::string>& names);

// `name` was heard whole, once, in an utterance that was not cut, and
// before it nothing but the words a reader says for the key pressed
// (`keyWords`: "page down", the letter typed): no other name, no piece of
// this one, no "blank".
::testing::AssertionResult heardWholeFirstAndOnce(const Heard& heard, const std::string& name,
                                                  const std::vector<std::string>& keyWords);

// Each text was heard whole (all its words in a row, in utterances that
// were not cut), exactly once, and the texts in the order given.
::testing::AssertionResult heardWholeOnceInOrder(const Heard& heard,
                                                 const std::vector<std::string>& texts);

}  // namespace soundmenu::readers
