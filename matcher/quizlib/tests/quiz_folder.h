// The quizlib tests' fixture: a folder of its own for each test, removed
// after it, with its files written and read whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace quizlib_test {

class QuizFolder : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& bytes) const { temp_.write(name, bytes); }
  std::string read(const std::string& name) const { return temp_.read(name); }

 private:
  orrery::testing::TempFolder temp_;

 protected:
  const std::filesystem::path folder = temp_.path();
};

}  // namespace quizlib_test
