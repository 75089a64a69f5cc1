// Programs are started with execv, never through a shell, so a name is
// only ever a file name.
#include "platform/core/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/ascii_case.h"
#include "platform/base/executable_folder.h"
#include "platform/base/words.h"
#include "platform/core/file_names.h"

namespace orrery {

namespace {

// stat follows symbolic links, so a link to a program counts as the program. The regular-file test
// matters because X_OK also succeeds for a folder that may be searched.
bool is_executable_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The folders of PATH; an empty entry is the current folder.
std::vector<std::string> path_folders_of(const std::string& path_variable) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  for (;;) {
    // With no colon left, find gives npos, which min cuts to the string's size, the mark of the
    // last entry. So "/bin::/opt" gives "/bin", "." and "/opt", and an empty variable gives just
    // ".".
    const std::size_t end = std::min(path_variable.find(':', start), path_variable.size());
    const std::string folder = path_variable.substr(start, end - start);
    folders.push_back(folder.empty() ? "." : folder);
    if (end == path_variable.size()) return folders;
    start = end + 1;
  }
}

std::string in_folder(const std::string& folder, const std::string& leaf) {
  // Joined with a slash, an empty folder would turn the leaf into a file of the root folder.
  if (folder.empty()) return leaf;
  return folder.back() == '/' ? folder + leaf : folder + "/" + leaf;
}

// The path is built from the name match_in_folder returns, since its case may differ from the name
// asked for. A match that cannot be executed counts as none, and the caller goes on to its next
// folder.
std::optional<std::string> match_executable(const std::string& folder, const std::string& name) {
  const auto match = match_in_folder(folder, name);
  if (!match) return std::nullopt;
  const std::string path = in_folder(folder, *match);
  if (!is_executable_file(path)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<ProgramCommand> find_program(const std::string& name_and_arguments, const std::string& menu_setting,
                                           const std::string& own_folder, const std::string& path_variable) {
  // The name may carry the started program's command line after a blank
  // ("clipview SAMPLE"): the first word names the program.
  const std::vector<std::string> name_words = split_at_blanks(name_and_arguments);
  const std::string name = name_words.empty() ? std::string() : name_words.front();
  // Called only once name is known not to be empty, so name_words has a first word to skip. For
  // "clipview SAMPLE" found as /usr/bin/clipview the arguments are "clipview" and "SAMPLE".
  const auto command_for = [&](const std::string& path) {
    ProgramCommand command{path, {path.substr(path.rfind('/') + 1)}};
    command.arguments.insert(command.arguments.end(), name_words.begin() + 1, name_words.end());
    return command;
  };

  const std::vector<std::string> path_folders = path_folders_of(path_variable);

  // The setting's own words become the whole command, and words given after the name are dropped.
  // If it leads to no executable the search ends here, without falling back to a file called
  // gomenu, so the caller can report the setting.
  if (same_but_case(name, "gomenu") && !menu_setting.empty()) {
    const std::vector<std::string> words = split_at_blanks(menu_setting);
    if (words.empty()) return std::nullopt;
    // A command with a slash is taken as a path as it stands. Without one it is looked up on PATH
    // in its exact case, unlike the names matched further down.
    if (words.front().find('/') != std::string::npos) {
      if (!is_executable_file(words.front())) return std::nullopt;
      return ProgramCommand{words.front(), words};
    }
    for (const std::string& folder : path_folders) {
      const std::string candidate = in_folder(folder, words.front());
      if (is_executable_file(candidate)) return ProgramCommand{candidate, words};
    }
    return std::nullopt;
  }

  // A slash would let the name reach outside the folders searched.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  // A program beside this executable wins over one of the same name on PATH.
  if (!own_folder.empty()) {
    if (auto path = match_executable(own_folder, name)) return command_for(*path);
  }
  for (const std::string& folder : path_folders) {
    if (auto path = match_executable(folder, name)) return command_for(*path);
  }
  return std::nullopt;
}

std::optional<ProgramCommand> find_program(const std::string& name_and_arguments, const std::string& menu_setting) {
  // An unset PATH is passed on as an empty one, which means the current folder alone.
  const char* path = std::getenv("PATH");
  return find_program(name_and_arguments, menu_setting, executable_folder(), path == nullptr ? "" : path);
}

void exec_program(const ProgramCommand& command) {
  std::vector<char*> argv;
  // The pointers borrow the strings of command.arguments. execv takes them as non-const but does
  // not change them, so the cast is harmless.
  for (const std::string& word : command.arguments) argv.push_back(const_cast<char*>(word.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  ::execv(command.path.c_str(), argv.data());
}

}  // namespace orrery
