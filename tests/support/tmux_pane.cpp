#include "tests/support/tmux_pane.h"

#include <unistd.h>

#include <fstream>

namespace orrery::testing {

namespace fs = std::filesystem;

TmuxPane::TmuxPane(const std::string& name) {
  static int counter = 0;
  socket_ = "orrery-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  std::ofstream(folder() / "tmux.conf") << "set -g status off\nset -g escape-time 0\nset -g history-limit 0\n";
}

TmuxPane::~TmuxPane() {
  tmux({"kill-server"});
}

bool TmuxPane::start(const std::vector<std::string>& session_args) {
  std::vector<std::string> args = {"-f", (folder() / "tmux.conf").string(), "new-session", "-d", "-x", "80", "-y", "25"};
  args.insert(args.end(), session_args.begin(), session_args.end());
  ok_ = tmux(args).status == 0;
  return ok_;
}

CommandResult TmuxPane::tmux(std::vector<std::string> args) const {
  args.insert(args.begin(), {"tmux", "-L", socket_});
  return run_command(args);
}

std::string TmuxPane::screen() const { return tmux({"capture-pane", "-p", "-t", "0"}).out; }

std::string TmuxPane::styled_screen() const { return tmux({"capture-pane", "-p", "-e", "-t", "0"}).out; }

void TmuxPane::keys(const std::vector<std::string>& names) const {
  std::vector<std::string> args = {"send-keys", "-t", "0"};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

// With -l tmux looks up no key names, so "Enter" arrives as five letters.
void TmuxPane::text(const std::string& literal) const { tmux({"send-keys", "-t", "0", "-l", literal}); }

bool TmuxPane::wait_for(const std::function<bool(const std::string&)>& holds, std::string* last) const {
  std::string shown;
  const bool held = eventually([&] {
    shown = screen();
    return holds(shown);
  });
  // Handed over on failure too, so a test can print the screen that never matched.
  if (last != nullptr) *last = shown;
  return held;
}

bool TmuxPane::wait_for_text(const std::string& text, std::string* last) const {
  return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; }, last);
}

}  // namespace orrery::testing
