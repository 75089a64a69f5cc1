// The command line is judged in one order for every tool: help and version,
// unknown options, the command, options the command does not take, then the
// command's own words.
#include "platform/core/tool_main.h"

#include <algorithm>
#include <cstdio>

#include "orrery_build.h"
#include "platform/base/visible_text.h"

namespace orrery {
namespace {

// A bare "--" and single-dash words such as "-h" count as plain words, so either can end up being
// taken for the command.
bool looks_like_option(const std::string& word) { return word.size() > 2 && word.starts_with("--"); }

const ToolOption* known_option(const Tool& tool, const std::string& word) {
  for (const ToolOption& option : tool.options) {
    if (is_option(word, option.word)) return &option;
  }
  return nullptr;
}

// Throws UsageError for an option the tool does not know, or one whose value
// is wrong, or one the command does not take (in the order of the tool's
// options); the command's row.
const ToolCommand& command_of(const Tool& tool, const std::vector<std::string>& words) {
  // Every option is checked, value included, before the command is looked at, so a misspelt option
  // is reported even when the command is missing.
  for (const std::string& word : words) {
    if (!looks_like_option(word)) continue;
    const ToolOption* option = known_option(tool, word);
    if (option == nullptr) throw UsageError("unknown option '" + word + "'");
    // The check gets what follows the option's word: for "--size=" and "--size=12" that is "12",
    // and for "--size=" alone an empty string.
    if (option->check != nullptr) option->check(word.substr(option->word.size()));
  }
  const std::vector<std::string> plain = plain_words(words);
  if (plain.empty()) throw UsageError("no command given");
  // A command that is not found is not reported yet. It takes no options, so a known option given
  // with it throws that option's not_here message first.
  const auto row = std::find_if(tool.commands.begin(), tool.commands.end(),
                                [&](const ToolCommand& command) { return command.name == plain.front(); });
  for (const ToolOption& option : tool.options) {
    const bool taken = row != tool.commands.end() &&
                       std::find(row->options.begin(), row->options.end(), option.word) != row->options.end();
    const bool given = std::any_of(words.begin(), words.end(),
                                   [&](const std::string& word) { return is_option(word, option.word); });
    if (given && !taken) throw UsageError(std::string(option.not_here));
  }
  if (row == tool.commands.end()) throw UsageError("unknown command '" + plain.front() + "'");
  // The reference points into the tool's own table, so the tool must outlive its use.
  return *row;
}

}  // namespace

// An option "--size=" matches "--size=12" but not "--size", which is then unknown unless listed
// separately. An option without '=' must match exactly.
bool is_option(const std::string& word, std::string_view option) {
  return option.ends_with('=') ? word.starts_with(option) : word == option;
}

std::vector<std::string> plain_words(const std::vector<std::string>& words) {
  std::vector<std::string> plain;
  std::copy_if(words.begin(), words.end(), std::back_inserter(plain),
               [](const std::string& word) { return !looks_like_option(word); });
  return plain;
}

// Both bounds are inclusive and every word passed is counted, so a list from plain_words includes
// the command itself.
void need_words(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
  if (words.size() < least || words.size() > most) throw UsageError("wrong number of arguments");
}

void tell_error(std::string_view tool, const std::string& message) {
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), visible_text(message).c_str());
}

int tool_main(const Tool& tool, int argc, char** argv) {
  const std::string name(tool.name);
  try {
    const std::vector<std::string> words(argv + 1, argv + argc);
    // Help and version are answered only when they stand alone; beside other words they go through
    // command_of like anything else typed.
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
      std::printf("%s: %.*s\n\n%.*s", name.c_str(), static_cast<int>(tool.summary.size()), tool.summary.data(),
                  static_cast<int>(tool.usage.size()), tool.usage.data());
      return 0;
    }
    if (words.size() == 1 && words[0] == "--version") {
      std::printf("%s (Orrery) %s\n", name.c_str(), ORRERY_VERSION);
      return 0;
    }
    // The command runs inside the try, so a UsageError it throws itself also prints the usage and
    // returns 2. That handler must come before the one for std::exception, its base, which would
    // otherwise catch it and return 1.
    return command_of(tool, words).run(words);
  } catch (const UsageError& error) {
    tell_error(name, error.what());
    std::fprintf(stderr, "%.*s", static_cast<int>(tool.usage.size()), tool.usage.data());
    return 2;
  } catch (const std::exception& error) {
    tell_error(name, error.what());
    return 1;
  }
}

}  // namespace orrery
