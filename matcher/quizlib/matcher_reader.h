// matcher's own readers of the catalogue and the quiz files, on a run-time
// that shows nothing, in the folder where matcher would run: quizlib reads
// every file exactly as the program does.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "matcher/matcher.h"
#include "matcher/quizlib/quiz_rules.h"
#include "platform/runtime.h"

namespace quizlib {

class MatcherReader {
 public:
  // Works in folder (empty: the current one) until destroyed; files the
  // folder lacks are looked for in disk_folder, as matcher looks for them
  // on the disk (empty: nowhere else). Throws std::runtime_error when the
  // folder cannot be entered.
  MatcherReader(const std::string& folder, const std::string& disk_folder);
  ~MatcherReader();
  MatcherReader(const MatcherReader&) = delete;
  MatcherReader& operator=(const MatcherReader&) = delete;

  // Both throw orrery::Failure with matcher's own message.
  void load_catalogue(const Text& name);
  Quiz load_quiz(const Text& name);

  const matcher::MatcherState& state() const { return program_->state; }
  const std::string& disk_folder() const { return disk_folder_; }

 private:
  std::filesystem::path previous_;
  std::string disk_folder_;
  std::unique_ptr<orrery::Runtime> runtime_;
  std::unique_ptr<matcher::Matcher> program_;
};

// The folder where matcher finds the disk's files when this tool runs:
// ORRERY_DISK, else the disk beside the installation or of the build tree.
std::string default_disk_folder();

}  // namespace quizlib
