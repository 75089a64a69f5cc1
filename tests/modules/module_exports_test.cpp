// A program that loads modules exports to them what they take from it and
// none of the rest of the run-time, so that a library a module loads finds
// none of the program's own functions (its signal handlers, say) in place
// of its own.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

namespace {

using orrery::testing::run_command;

enum class Symbols { undefined, defined, exported };

// The names of a file's symbols, without their versions.
std::set<std::string> symbols(const std::string& file, Symbols which) {
  std::vector<std::string> args{ORRERY_NM, "-P"};
  if (which != Symbols::defined) args.push_back("-D");
  args.push_back(which == Symbols::undefined ? "--undefined-only" : "--defined-only");
  args.push_back(file);
  const auto listed = run_command(args);
  EXPECT_EQ(listed.status, 0) << file << ": " << listed.err;
  std::set<std::string> names;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    names.insert(line.substr(0, line.find_first_of(" @")));
  }
  return names;
}

std::vector<std::string> module_files() {
  std::vector<std::string> files;
  std::istringstream list(ORRERY_MODULE_FILES);
  for (std::string file; std::getline(list, file, ':');) files.push_back(file);
  return files;
}

bool of_the_run_time(const std::string& name) { return name.find("6orrery") != std::string::npos; }

const char* const programs[] = {ORRERY_BALANCER, ORRERY_COMMAND};

TEST(ModuleExports, EveryProgramExportsWhatItsModulesTakeFromIt) {
  for (const char* program : programs) {
    const std::set<std::string> defined = symbols(program, Symbols::defined);
    const std::set<std::string> exported = symbols(program, Symbols::exported);
    for (const std::string& module : module_files()) {
      for (const std::string& name : symbols(module, Symbols::undefined)) {
        if (defined.count(name) == 0) continue;
        EXPECT_EQ(exported.count(name), 1u) << program << " for " << module << ": " << name;
      }
    }
  }
}

TEST(ModuleExports, NoProgramExportsTheRunTimeTheModulesDoNotTake) {
  std::set<std::string> taken;
  for (const std::string& module : module_files()) {
    for (const Symbols which : {Symbols::undefined, Symbols::exported}) {
      const std::set<std::string> names = symbols(module, which);
      taken.insert(names.begin(), names.end());
    }
  }
  for (const char* program : programs) {
    int exported = 0;
    for (const std::string& name : symbols(program, Symbols::exported)) {
      if (!of_the_run_time(name)) continue;
      ++exported;
      EXPECT_EQ(taken.count(name), 1u) << program << " exports " << name;
    }
    // The modules take some of the run-time from every program.
    EXPECT_GT(exported, 0) << program;
  }
}

}  // namespace
