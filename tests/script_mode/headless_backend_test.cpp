// The script-mode back end as the core sees it: files it creates, the lines it
// logs, the dumps it writes at each moment, and how it ends a run.
#include "platform/backends/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace orrery {
namespace {

namespace fs = std::filesystem;

using orrery::testing::TempFolder;

// The temporary stream closes at the end of the statement, so the text is on disk before the back
// end opens the file; binary mode keeps the line ends as given.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be opened reads as empty text, just as an empty one does.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  // With 0 as its start, rfind can match only at the head of the line, which makes it a plain
  // prefix test.
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// The core's keyboard buffer, reduced to a count of keys taken.
struct Buffer final : KeySink {
  void press(const KeyPress& key) override { pressed.push_back(key); }
  // Keys delivered but not yet taken. A test raises taken by hand and must keep it at or below the
  // number pressed, for the subtraction is unsigned.
  std::size_t keys_outstanding() const override { return pressed.size() - taken; }
  std::vector<KeyPress> pressed;
  std::size_t taken = 0;
};

// One run from start to end: each step builds on the clock, the key count and the script position
// left by the step before, so the order of the calls matters.
TEST(HeadlessBackend, DumpsLogAndEndOfARun) {
  TempFolder folder;
  write(folder.file("keys.txt"), "\"a\" snap wait:100 snap \"b\"\n");
  // Old text in both files shows that making the back end empties them, before a dump or an event
  // is written.
  write(folder.file("dump.txt"), "left from an earlier run\n");
  write(folder.file("log.txt"), "left from an earlier run\n");
  Settings settings;
  settings.display = Display::headless;
  settings.keys_path = folder.file("keys.txt");
  settings.dump_path = folder.file("dump.txt");
  settings.log_path = folder.file("log.txt");
  settings.clock_start_seconds = 10;

  std::unique_ptr<Backend> backend = make_headless_backend(settings);
  EXPECT_FALSE(backend->starts_programs());
  EXPECT_EQ(read(folder.file("dump.txt")), "");
  EXPECT_EQ(read(folder.file("log.txt")), "");

  Frame frame;
  frame.cell(1, 1).ch = 'X';
  Buffer keys;
  backend->collect_keys(keys);
  ASSERT_EQ(keys.pressed.size(), 1u);
  backend->show(frame, Moment::key_request, keys);  // "a" not taken yet
  EXPECT_EQ(read(folder.file("dump.txt")), "");
  keys.taken = 1;
  backend->show(frame, Moment::pause, keys);  // a pause never snaps
  EXPECT_EQ(read(folder.file("dump.txt")), "");
  // With "a" taken, nothing is outstanding and the same request now lets the first snap through,
  // at 0 ms.
  backend->show(frame, Moment::key_request, keys);

  // Background music: the clock stops at each of its moments within a wait.
  struct Music final : ClockTimer {
    Backend* backend = nullptr;
    std::vector<std::pair<double, std::string>> notes{{0, "tone 440.00 5.49"}, {5.494, "rest 12.50"}};
    std::size_t next = 0;
    // Infinity once the notes run out, so that the clock has no further moment to stop at.
    double next_due_ms() const override {
      return next < notes.size() ? notes[next].first : std::numeric_limits<double>::infinity();
    }
    // The clock must stand at the note's own time here, not at the end of the wait. Moving next on
    // is what keeps the same moment from falling due again.
    void due() override {
      EXPECT_DOUBLE_EQ(backend->now_ms(), notes[next].first);
      backend->log_event(notes[next++].second);
    }
  } music;
  music.backend = backend.get();
  EXPECT_TRUE(backend->virtual_clock());
  backend->set_clock_timer(&music);
  // The pause spans both notes: the rest starts at 5.494 and lasts 12.5, which ends at 17.994. The
  // log gives its start as 5, in whole milliseconds.
  backend->pause(17.994, keys);
  // The timer is taken off before the later waits, and before music, which is destroyed ahead of
  // the back end, goes out of scope.
  backend->set_clock_timer(nullptr);
  EXPECT_DOUBLE_EQ(backend->now_ms(), 17.994);
  EXPECT_DOUBLE_EQ(backend->clock_seconds(), 10.017994);

  // The script's wait:100 counts from the first snap at 0 ms, so the time spent in the pause is
  // part of it: the clock reads 100, not 117.994.
  backend->wait_for_key(keys);  // the clock jumps to "b"
  EXPECT_EQ(backend->now_ms(), 100);
  ASSERT_EQ(keys.pressed.size(), 2u);
  backend->show(frame, Moment::event_check, keys);
  backend->log_event("error cannot open X");
  // The end moment writes a dump without a snap in the script, the third one; finish then adds the
  // last log line.
  backend->show(frame, Moment::end, keys);
  backend->finish(EndReason::error);

  EXPECT_EQ(read(folder.file("log.txt")),
            "0 tone 440.00 5.49\n"
            "5 rest 12.50\n"
            "100 error cannot open X\n"
            "100 end error\n");
  const std::string dumps = read(folder.file("dump.txt"));
  EXPECT_EQ(lines_starting(dumps, "=== "),
            (std::vector<std::string>{"=== dump 1 at 0 ms", "=== dump 2 at 100 ms", "=== dump 3 at 100 ms"}));
  // Every dump shows the frame's first row, which starts with the X set above.
  EXPECT_EQ(lines_starting(dumps, "X").size(), 3u);
}

TEST(HeadlessBackend, WithoutScriptOrFilesTheFirstKeyRequestEndsTheRun) {
  std::unique_ptr<Backend> backend = make_headless_backend(Settings{});
  Buffer keys;
  Frame frame;
  backend->show(frame, Moment::key_request, keys);
  try {
    // With no script there is no key to come, so the wait leaves by throwing RunEnd. The last show
    // and finish must still work after that, with no files to write.
    backend->wait_for_key(keys);
    ADD_FAILURE() << "the run did not end";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.reason, EndReason::keys);
  }
  backend->show(frame, Moment::end, keys);
  backend->finish(EndReason::keys);
}

TEST(HeadlessBackend, FilesThatCannotBeMadeAreFailures) {
  TempFolder folder;
  struct Case {
    std::string keys, dump, log;
    std::string message_start;
  };
  // Each case sets a single path, so the failure can come from that one alone; the folder "no" is
  // never made.
  const std::vector<Case> cases = {
      {folder.file("none.txt"), "", "", "cannot read key script " + folder.file("none.txt")},
      {"", folder.file("no/dump.txt"), "", "cannot create dump file " + folder.file("no/dump.txt")},
      {"", "", folder.file("no/log.txt"), "cannot create event log " + folder.file("no/log.txt")},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.keys_path = c.keys;
    settings.dump_path = c.dump;
    settings.log_path = c.log;
    try {
      make_headless_backend(settings);
      ADD_FAILURE() << "accepted " << c.keys << c.dump << c.log;
    } catch (const Failure& failure) {
      // Only the start is compared, which leaves the cause that may follow free to differ.
      EXPECT_EQ(std::string(failure.what()).rfind(c.message_start, 0), 0u) << failure.what();
    }
  }
}

}  // namespace
}  // namespace orrery
