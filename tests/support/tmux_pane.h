// A tmux server of a test's own, with one detached session of 80 x 25 whose
// pane runs the program under test: keys go in with send-keys and the
// screen comes back with capture-pane. For the tests of the programs in a
// real terminal.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/eventually.h"
#include "tests/support/temp_folder.h"

namespace orrery::testing {

class TmuxPane {
 public:
  // The socket and the fresh folder are named after name and this process,
  // so that tests running side by side never meet; the folder holds the
  // server's configuration (no status line, no escape delay, no history).
  explicit TmuxPane(const std::string& name);
  // Ends the server and removes the folder.
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Starts the one session: session_args follow "new-session -d -x 80 -y 25"
  // (environment, folder and the command). Whether tmux started it, as ok()
  // says afterwards.
  bool start(const std::vector<std::string>& session_args);

  bool ok() const { return ok_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  // tmux with args, on this server.
  CommandResult tmux(std::vector<std::string> args) const;

  std::string screen() const;
  // With the colours and attributes as escape sequences.
  std::string styled_screen() const;

  // Keys by tmux's names, and text as it stands.
  void keys(const std::vector<std::string>& names) const;
  void text(const std::string& literal) const;

  // Polls the screen until the test holds, a bounded number of times; the
  // last screen read goes to last where it is given.
  bool wait_for(const std::function<bool(const std::string&)>& holds, std::string* last = nullptr) const;
  bool wait_for_text(const std::string& text, std::string* last = nullptr) const;

 private:
  std::string socket_;
  TempFolder folder_;
  bool ok_ = false;
};

}  // namespace orrery::testing
