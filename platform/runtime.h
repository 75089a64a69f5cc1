// The run-time services that every program of the disk calls: the text
// screen, the keyboard and key traps, the speaker, files and devices,
// numbers, the clock and random numbers, and starting another program.
#pragma once

#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/base/numbers.h"
#include "platform/base/settings.h"
#include "platform/base/types.h"

namespace orrery {

class RunSound;

class Runtime {
 public:
  // command_text is what follows the program's name on its command line.
  // The Runtime owns the back end and a sound output of its own.
  Runtime(std::unique_ptr<Backend> backend, Settings settings, Text command_text = {});
  // One program's, on the back end and sound output of a run that outlive
  // it: the program runner's, which serve each program of the run in turn.
  Runtime(Backend& backend, RunSound& sound, Settings settings, Text command_text = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // ---- Text screen -------------------------------------------------------
  // Rows are 1 to 25 and columns 1 to the width. The whole-screen text
  // window is rows 1 to 24; row 25 is reached only with locate and never
  // scrolls.
  void set_width(int columns);  // 40 or 80; clears the screen
  void clear_screen();          // the text window, in the colours in force; homes the cursor
  // Either part may be left out: locate(7) keeps the column, locate({}, 21) the row.
  void locate(std::optional<int> row, std::optional<int> col = std::nullopt);
  void set_cursor(bool visible, std::optional<int> start_line = std::nullopt,
                  std::optional<int> stop_line = std::nullopt);
  // Foreground 0-15, +16 blinks; background 0-7 (kept when left out); border.
  void set_color(int foreground, std::optional<int> background = std::nullopt,
                 std::optional<int> border = std::nullopt);
  // Character 13 starts a row and 29 steps one column left; a text too long
  // for the rest of the row starts on the next; writing into the last column
  // moves the cursor on; a line end on the window's last row scrolls it.
  void print_text(const Text& text);
  void print_line(const Text& text = {});
  void print_number(float value);  // number_text and a blank
  void tab_to(int column);         // past the column: that column of the next row
  void skip(int count);            // count blanks; past the row end it runs on
  int cursor_row() const;
  int cursor_col() const;
  // The character code shown there; in mode 1, 0 where a box or an image
  // has changed the cell's pixels from a character's (32 where it left
  // them all colour 0).
  int screen_char(int row, int col) const;
  void set_text_window(int top_row, int bottom_row);
  void reset_text_window();

  // ---- Keyboard ----------------------------------------------------------
  Text poll_key();   // a whole key, or "" when none (waits a little for one)
  Text wait_key();   // one character: an extended key's scan code stays queued
  Text input_line(const Text& prompt);  // echoed, with Backspace; ends the line
  // Key traps: a press of a trapped key is noted at once, never reaches the
  // buffer, and its handler runs at the next check_events.
  void define_key_trap(int slot, int shift_state, int scan_code);
  void key_trap_on(int slot);
  void key_trap_off(int slot);
  void on_key(int slot, std::function<void()> handler);
  void check_events();
  // A counting pause of `rounds` rounds with an event check at every round,
  // as pause(1) and check_events in a loop would be, but the back end sleeps
  // until the pause ends or a trapped key comes. Returns after the check at
  // which a handler ran, with the rounds still to come; 0 when the pause ran
  // out.
  int pause_checking_events(int rounds);

  // ---- Speaker -----------------------------------------------------------
  // A music string. Octave, length, tempo, articulation and foreground or
  // background mode carry over from one string to the next. In the
  // foreground play returns when the string has sounded; in the background
  // at once, the notes sounding behind whatever was queued before.
  void play(const Text& music);
  // Hertz 37-32767 for ticks of 1/18.2 s, in the foreground or background as
  // music is; 0 ticks stops what sounds in the background.
  void sound_tone(float frequency_hz, float ticks);
  // The back end's sound switch, where it keeps one: a program with a sound
  // switch of its own starts as it stands, follows it and turns it.
  std::optional<bool> kept_sound_switch() const;
  void turn_kept_sound_switch(bool on);

  // ---- Graphics screen ---------------------------------------------------
  // Mode 0 is the text screen at the width last set, mode 1 320 x 200 pixels
  // in four colours (0 black, 1 cyan, 2 magenta, 3 white) with 25 text rows
  // of 40 columns drawn in colour 3 on colour 0. Setting a mode clears the
  // screen and resets the text window. The colour switch has no effect; the
  // only page is 0.
  void set_screen_mode(int mode, int colour_switch = 0, int page = 0);
  // Mode 1: a filled box from (x1, y1) to (x2, y2) in colour 0-3, corners in
  // either order, clipped to the screen.
  void draw_line(int x1, int y1, int x2, int y2, int colour);
  // Mode 1: a packed image with its top-left pixel at (x, y). Word 0 its
  // width in bits, word 1 its height in rows, then its rows of 2-bit pixels,
  // each row padded to a whole byte, the low-order byte of each word first,
  // the leftmost pixel in the top bits. The action is one of image_action
  // (types.h). An image that does not lie wholly on the screen, or a buffer
  // shorter than its header says, fails and draws nothing.
  void put_image(int x, int y, std::span<const std::int16_t> image, int action);

  // ---- Time --------------------------------------------------------------
  // A counting pause of n rounds: n ms in the interactive back ends. No key
  // is read, but keys typed meanwhile stay queued.
  void pause(int rounds);
  float clock_seconds();  // seconds past midnight

  // ---- Random numbers ----------------------------------------------------
  // The same seed gives the same sequence on every build and compiler.
  void seed_random(float seed);
  float random_unit();  // uniform on [0, 1)

  // ---- Files and devices -------------------------------------------------
  // "scrn:" is the screen, written exactly as direct output; "lpt1:" is the
  // printer. Input files are matched case-insensitively, and looked for in
  // the disk folder when the current folder lacks them; random-mode files
  // too, and one found nowhere is created, empty, in the current folder.
  void open_file(const Text& name, FileMode mode, File file, int record_length = 128);
  void close_file(File file);
  long long file_length(File file);
  Text read_line(File file);    // the whole line, without its line end
  Text read_item(File file);    // leading blanks skipped; comma or line end ends it
  float read_number_item(File file);
  void write_text(File file, const Text& text);
  void write_line(File file, const Text& text = {});
  void tab_to(File file, int column);  // on the file's own output line
  void skip(File file, int count);
  void define_fields(File file, const std::vector<int>& widths);
  void get_record(File file);               // the next record
  Text field(File file, int index) const;   // field 1.. of the last record read
  // Whether the random-mode file open as `file` was found nowhere and so
  // made, empty, in the current folder.
  bool created(File file) const;
  // A line for standard error once the run is over and the display is
  // restored, after the program's name: what the program did that the
  // screen did not say.
  void say_after_run(const Text& line);

  // ---- Programs ----------------------------------------------------------
  Text command_line() const;  // after the program's name, no leading blanks, capitals
  [[noreturn]] void start_program(const Text& name);  // ends this program, starts that one
  [[noreturn]] void end_program();
  // Whether start_program would find the named program (with or without its
  // command line after a blank); in script mode too, which starts none.
  bool program_exists(const Text& name) const;

  // The screen as the back end is shown it, for tests.
  const Frame& frame() const;

 private:
  friend class RuntimeControl;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orrery
