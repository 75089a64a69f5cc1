// quizlib check: a catalogue and every quiz it names read as matcher reads
// them, with everything that matcher would refuse or show otherwise than
// its author meant.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "matcher/quizlib/catalogue.h"
#include "matcher/quizlib/matcher_reader.h"

namespace quizlib {

struct Report {
  std::vector<std::string> problems;
  std::vector<std::string> notes;
  bool ok() const { return problems.empty(); }
};

struct QuizReport : Report {
  std::optional<int> items;  // the number of items, when matcher takes the quiz
};

// The quiz file of that name as a catalogue gives it, read by the reader
// in its folder; a note tells when matcher takes the disk's copy, unless
// the catalogue itself is the disk's.
QuizReport check_quiz(MatcherReader& reader, const Text& name, bool note_disk_copy = true);

struct CatalogueReport : Report {
  std::string name;  // the catalogue's file as found
  bool loaded = false;
  struct Entry {
    CatalogueEntry entry;
    QuizReport quiz;
  };
  std::vector<Entry> quizzes;
  int problem_count() const;
};

// The catalogue named `name` in folder (empty: the current one), as matcher
// started there reads it, files the folder lacks taken from disk_folder.
CatalogueReport check_catalogue(const std::string& folder, const Text& name, const std::string& disk_folder);

}  // namespace quizlib
