// The options every program answers itself (--help, --version) and its
// refusal of words it does not take, before anything of the run starts.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/program_main.h"

namespace orrery {

// Whether the program runs with the words that follow its name, rather than
// answering them itself (help, version, or a refusal).
bool runs_with(const ProgramInfo& info, std::span<const std::string> words);

// The exit status when the words are answered here (0 after --help or
// --version, 2 for words the program does not take), or none when the
// program runs; command_text is then its command line.
std::optional<int> answer_options(const ProgramInfo& info, std::span<const std::string> words, Text& command_text);

}  // namespace orrery
