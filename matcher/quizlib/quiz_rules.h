// What makes a quiz show and score as its author meant: the limits of the
// board's fields, texts that are there, and answers that two items share.
// make refuses what breaks them; check reports it for files made otherwise.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/base/types.h"

namespace quizlib {

using orrery::Text;

// A quiz's texts in code page 437: the headings, then items with their answers.
struct Quiz {
  Text item_heading;
  Text answer_heading;
  std::vector<std::pair<Text, Text>> pairs;
};

// Which text of the quiz a finding is about.
struct TextPlace {
  enum class Kind { item_heading, answer_heading, item, answer } kind = Kind::item;
  int item = 0;  // from 1, for an item or an answer
};

struct Finding {
  TextPlace place;
  std::string text;  // "item 3 is 25 characters long; ..."
  bool note = false;        // told, not refused
  bool unusable = false;    // a character that no source can give
};

// Everything wrong with the texts of the quiz, in the order of the file,
// then the notes. The number of items is not judged here.
std::vector<Finding> quiz_findings(const Quiz& quiz);

// What is wrong with one text of a quiz, as quiz_findings tells it.
std::vector<Finding> text_findings(const TextPlace& place, const Text& text);

// The line of the quiz file that holds a text: 1 and 2 for the headings,
// 2k + 2 for item k and 2k + 3 for its answer.
int quiz_file_line(const TextPlace& place);

// The quiz file, exactly as the disk holds one: CR LF line ends, the
// headings, the count on line 3, then item and answer lines.
std::string quiz_file_bytes(const Quiz& quiz);

}  // namespace quizlib
