// The options every program answers: help, version, and words it refuses.
#include "platform/core/program_options.h"

#include <cstdio>

#include "orrery_build.h"
#include "platform/base/settings.h"
#include "platform/base/visible_text.h"
#include "platform/base/words.h"

namespace orrery {

namespace {

void print_help(const ProgramInfo& info) {
  std::printf("%s: %s\n\nusage: %s\n       %s %s | --version\n\nsettings (environment variables):\n",
              info.name, info.summary, info.usage, info.name, info.takes_command_line ? "--help" : "-h | --help");
  print_settings_help(stdout);
}

int show(const ProgramInfo& info, const std::string& word) {
  if (word == "--version") {
    std::printf("%s (Orrery) %s\n", info.name, ORRERY_VERSION);
  } else {
    print_help(info);
  }
  return 0;
}

}  // namespace

bool runs_with(const ProgramInfo& info, std::span<const std::string> words) {
  if (!info.takes_command_line) return words.empty();
  // A program whose command line is data takes only the long words as
  // options, and -h when the program can tell that it names no data of its own.
  if (words.size() != 1) return true;
  const std::string& word = words.front();
  if (word == "--help" || word == "--version") return false;
  return !(word == "-h" && info.names_data != nullptr && !info.names_data(word.c_str()));
}

std::optional<int> answer_options(const ProgramInfo& info, std::span<const std::string> words, Text& command_text) {
  if (runs_with(info, words)) {
    command_text = join_with_blanks(words);
    return std::nullopt;
  }
  const std::string& word = words.front();
  if (info.takes_command_line || word == "--help" || word == "-h" || word == "--version") return show(info, word);
  if (word.starts_with('-')) {
    std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", info.name, visible_text(word, 40).c_str());
  } else {
    std::fprintf(stderr, "%s: this program takes no arguments, not '%s' (try --help)\n", info.name,
                 visible_text(word, 40).c_str());
  }
  return 2;
}

}  // namespace orrery
