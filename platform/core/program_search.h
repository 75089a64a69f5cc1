// Finding the program that start_program names, to run it in place of this
// one: the menu command for GOMENU, else a file beside this executable, else
// one on PATH, each matched without regard to ASCII case.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orrery {

// The program's path and its arguments (the first is the program's name).
struct ProgramCommand {
  std::string path;
  std::vector<std::string> arguments;
};

// name_and_arguments is what start_program was given: the program's name,
// then the words of its command line, if any, after blanks.
std::optional<ProgramCommand> find_program(const std::string& name_and_arguments, const std::string& menu_setting,
                                           const std::string& own_folder, const std::string& path_variable);

// The same as this process finds it: beside its own executable, then on its
// PATH.
std::optional<ProgramCommand> find_program(const std::string& name_and_arguments, const std::string& menu_setting);

// Replaces this process by the command; returns only when that fails.
void exec_program(const ProgramCommand& command);

}  // namespace orrery
