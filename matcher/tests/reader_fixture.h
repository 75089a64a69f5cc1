// A Runtime with no screen in a fresh temporary folder, and a matcher on it,
// for driving the catalogue and quiz readers directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "matcher/matcher.h"
#include "platform/backends/null/null_backend.h"
#include "platform/runtime.h"
#include "tests/support/temp_folder.h"

namespace matcher_test {

// The lines, each ended by CR LF as DOS writes them.
inline std::string dos_lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

class ReaderTest : public ::testing::Test {
 protected:
  // disk_folder: where the run-time looks for files the current folder
  // lacks; an empty folder of its own unless a test names one.
  // Started again, it starts afresh in a new folder.
  void start(const std::filesystem::path& disk_folder = {}) {
    program_.reset();
    runtime_.reset();
    if (previous_.empty()) previous_ = std::filesystem::current_path();
    std::filesystem::current_path(previous_);
    temp_ = std::make_unique<orrery::testing::TempFolder>();
    folder_ = temp_->path();
    std::filesystem::create_directories(folder_ / "run");
    std::filesystem::create_directories(folder_ / "disk");
    std::filesystem::current_path(folder_ / "run");
    orrery::Settings settings;
    settings.disk = disk_folder.empty() ? (folder_ / "disk").string() : disk_folder.string();
    runtime_ = std::make_unique<orrery::Runtime>(orrery::make_null_backend(), settings);
    program_ = std::make_unique<matcher::Matcher>(*runtime_);
  }

  void SetUp() override { start(); }

  void TearDown() override {
    program_.reset();
    runtime_.reset();
    std::filesystem::current_path(previous_);
    temp_.reset();
  }

  void write(const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen((folder_ / "run" / name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  matcher::Matcher& program() { return *program_; }
  matcher::MatcherState& state() { return program_->state; }

  // Loads the quiz file of that name; the message of a refusal, "" when
  // the file was taken.
  std::string load_quiz(const std::string& name) {
    state().quiz_file = name;
    try {
      program().load_quiz();
    } catch (const matcher::QuizRefused& refused) {
      return refused.what();
    }
    return "";
  }

 private:
  std::unique_ptr<orrery::testing::TempFolder> temp_;
  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::unique_ptr<orrery::Runtime> runtime_;
  std::unique_ptr<matcher::Matcher> program_;
};

}  // namespace matcher_test
