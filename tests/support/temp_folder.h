// A fresh folder for one test, removed with all it holds when the test is
// done: the one temporary folder of every test.
#pragma once

#include <filesystem>
#include <string>

namespace orrery::testing {

class TempFolder {
 public:
  // work_in: the test works in the folder while it lives, and the current
  // folder is put back after.
  enum class Use { apart, work_in };
  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(Use use = Use::apart);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes the bytes as the file, making the folders of its name.
  void write(const std::string& name, const std::string& bytes) const;
  // The file's bytes; empty when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // when working in the folder
};

}  // namespace orrery::testing
