// The page's module: the menu and the four programs of the disk, run one
// after another in the page as they start each other, the first named by
// the page's address (#carols), else the menu.
#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/web/web_backend.h"
#include "platform/core/ascii_case.h"

int gomenu_main(int argc, char** argv);
int balancer_main(int argc, char** argv);
int matcher_main(int argc, char** argv);
int carols_main(int argc, char** argv);
int clipview_main(int argc, char** argv);

namespace {

struct PageProgram {
  const char* name;
  int (*main)(int, char**);
};

constexpr std::array<PageProgram, 5> page_programs = {{
    {"gomenu", gomenu_main},
    {"balancer", balancer_main},
    {"matcher", matcher_main},
    {"carols", carols_main},
    {"clipview", clipview_main},
}};

// The command that the page's address names ("carols", "clipview SAMPLE"),
// or "", into the buffer.
EM_JS(void, web_address_command, (char* command, int size),
      { stringToUTF8(Module.orrery.addressCommand(), command, size); });

// The page learns which program runs now: the address, the browser's
// history, the controls that depend on it.
EM_JS(void, web_program_started, (const char* command, const char* name),
      { Module.orrery.programStarted(UTF8ToString(command), UTF8ToString(name)); });

// The menu has ended (the reader left it): the page says so and waits
// for the reader to start it again.
EM_ASYNC_JS(void, web_menu_ended, (), { await Module.orrery.menuEnded(); });

std::vector<std::string> words_of(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  for (const char ch : command + ' ') {
    if (ch != ' ') {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

const PageProgram* program_named(const std::string& name) {
  for (const PageProgram& program : page_programs) {
    if (orrery::same_but_case(name, program.name)) return &program;
  }
  return nullptr;
}

}  // namespace

int main() {
  std::array<char, 256> address{};
  web_address_command(address.data(), static_cast<int>(address.size()));
  std::string command = address.data();
  for (;;) {
    std::vector<std::string> words = words_of(command);
    const PageProgram* program = words.empty() ? nullptr : program_named(words.front());
    if (program == nullptr) {
      words = {"gomenu"};
      program = &page_programs.front();
    }
    words.front() = program->name;
    std::string shown;
    for (const std::string& word : words) shown += (shown.empty() ? "" : " ") + word;
    web_program_started(shown.c_str(), program->name);
    // Back in the menu, the mark is on the program left, however it began.
    if (program != &page_programs.front()) ::setenv("ORRERY_MENU_MARK", program->name, 1);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    program->main(static_cast<int>(words.size()), argv.data());
    command = orrery::take_next_program();
    if (command.empty() && program == &page_programs.front()) web_menu_ended();
  }
}
