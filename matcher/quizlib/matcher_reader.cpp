// Running matcher's readers from quizlib.
#include "matcher/quizlib/matcher_reader.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "orrery_build.h"
#include "platform/backends/null/null_backend.h"
#include "platform/base/disk_folder.h"
#include "platform/base/executable_folder.h"
#include "platform/base/settings.h"

namespace quizlib {

namespace fs = std::filesystem;

MatcherReader::MatcherReader(const std::string& folder, const std::string& disk_folder)
    : previous_(fs::current_path()), disk_folder_(disk_folder) {
  if (!folder.empty()) {
    std::error_code error;
    fs::current_path(folder, error);
    if (error) throw std::runtime_error("cannot enter the folder " + folder + ": " + error.message());
  }
  orrery::Settings settings;
  settings.disk = disk_folder;
  runtime_ = std::make_unique<orrery::Runtime>(orrery::make_null_backend(), settings);
  program_ = std::make_unique<matcher::Matcher>(*runtime_);
}

MatcherReader::~MatcherReader() {
  program_.reset();
  runtime_.reset();
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

void MatcherReader::load_catalogue(const Text& name) { program_->load_catalogue(name); }

Quiz MatcherReader::load_quiz(const Text& name) {
  auto& s = program_->state;
  s.quiz_file = name;
  program_->load_quiz();
  Quiz quiz{s.item_heading, s.answer_heading, {}};
  for (int k = 1; k <= orrery::round_int(s.item_count); ++k) quiz.pairs.emplace_back(s.items[k], s.answers[k]);
  return quiz;
}

std::string default_disk_folder() {
  // Set but empty counts as not set, as for the programs.
  if (std::string named = orrery::setting_text(orrery::Setting::disk); !named.empty()) return named;
  const std::string own = orrery::executable_folder();
  if (own.empty()) return {};
  // Installed, this tool is in bin and the programs, whose place the disk
  // is known from, in libexec; in the build tree the disk is found through
  // the tree's link from either place.
  const std::string beside_programs = orrery::disk_folder_for((fs::path(own) / ORRERY_INSTALLED_PROGRAMS).lexically_normal().string());
  std::error_code error;
  if (fs::is_directory(beside_programs, error)) return beside_programs;
  return orrery::disk_folder_for(own);
}

}  // namespace quizlib
