// Adding a quiz to a catalogue as quizlib add does it: the name's rules,
// the quiz file's place beside the catalogue, matcher's own check of the
// quiz, the catalogue's limits, and the catalogue replaced whole.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "matcher/quizlib/catalogue.h"

namespace quizlib {

// A quiz that matcher would not take: each of its problems, in order.
class QuizRefused : public std::runtime_error {
 public:
  QuizRefused(const std::string& what, std::vector<std::string> problems)
      : std::runtime_error(what), problems_(std::move(problems)) {}
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// A quiz's name, typed in UTF-8, in code page 437. Throws
// std::runtime_error naming it and saying why it cannot be converted.
Text quiz_name_text(const std::string& utf8);

// A quiz's name for the menu of quizzes, typed in UTF-8, in code page 437.
// Throws std::runtime_error saying why it cannot name a quiz: not in the
// code page, empty, wider than the selection screen, or not writable in the
// catalogue.
Text catalogue_name_of(const std::string& utf8);

struct AddedQuiz {
  std::string catalogue;  // the catalogue's path as written
  std::size_t number = 0; // the quiz's place in it, from 1
  Text name;
  Text file;
};

// Adds the quiz file (named as typed) under name to the catalogue at
// catalogue_argument (a folder stands for its UTILITY.DAT). Throws
// std::runtime_error with the reason, QuizRefused for a quiz that matcher
// started in the catalogue's folder would not take.
AddedQuiz add_quiz(const std::string& catalogue_argument, const std::string& name_utf8,
                   const std::string& quiz_argument);

}  // namespace quizlib
