// The main of the tools a user types (quizlib, cliplib): help and version,
// the options each knows, a row per command, and one way of telling what
// went wrong: a usage error with the usage (status 2), any other failure on
// its own line (status 1).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orrery {

// A mistake in the command line, told with the usage.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An option: its word (the start of it when it ends in '=', a value
// following), the usage error for a command that does not take it, and a
// check of its value that throws UsageError (none when it takes none).
struct ToolOption {
  std::string_view word;
  std::string_view not_here;
  void (*check)(const std::string& value) = nullptr;
};

// A command: its name, the options it takes, and what runs it, given every
// word after the tool's name (options included) and returning the status.
struct ToolCommand {
  std::string_view name;
  std::vector<std::string_view> options;
  int (*run)(const std::vector<std::string>& words);
};

struct Tool {
  std::string_view name;     // "quizlib"
  std::string_view summary;  // the first line of its help
  std::string_view usage;
  std::vector<ToolOption> options;
  std::vector<ToolCommand> commands;
};

int tool_main(const Tool& tool, int argc, char** argv);

// One line on standard error, "NAME: message", shown safe for the terminal.
void tell_error(std::string_view tool, const std::string& message);

// The words that are not options, from the command on.
std::vector<std::string> plain_words(const std::vector<std::string>& words);

// Throws UsageError unless there are least to most words.
void need_words(const std::vector<std::string>& words, std::size_t least, std::size_t most);

// Whether the word is one of the option (a whole word, or its start for one
// that takes a value).
bool is_option(const std::string& word, std::string_view option);

}  // namespace orrery
