// Asking the terminal, and handing the screen between the text painter and
// the pictures. Both write straight to the terminal; the painter is told to
// repaint everything when it has the screen again.
#include "platform/backends/terminal/graphics_view.h"

#include <chafa.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/symbol_picture.h"
#include "platform/backends/terminal/terminal_screen.h"

extern char** environ;

namespace orrery {
namespace {

// Every terminal answers the device attributes at once; one that has not
// within this time is not going to.
constexpr int answer_wait_ms = 300;

// A cell size for the rare terminal that tells none: the common 10 x 20.
constexpr int fallback_cell_width_px = 10;
constexpr int fallback_cell_height_px = 20;

bool term_starts_with(const char* prefix) {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term).starts_with(prefix);
}

SymbolColours terminal_colours() {
  if (tigetflag("RGB") > 0 || COLORS >= 0x1000000) return SymbolColours::direct;
  if (COLORS >= 256) return SymbolColours::indexed_256;
  if (COLORS >= 16) return SymbolColours::sixteen;
  return SymbolColours::eight;
}

// chafa knows a terminal by its environment; one that answered a query for
// what chafa's list does not give it gets the protocol's usual sequences.
ChafaTermInfo* term_info_for(GraphicsWay way) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
  const auto set = [info](ChafaTermSeq seq, const char* text) {
    if (!chafa_term_info_have_seq(info, seq)) chafa_term_info_set_seq(info, seq, text, nullptr);
  };
  if (way == GraphicsWay::sixel) {
    set(CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q");
    set(CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\");
  } else if (way == GraphicsWay::kitty) {
    set(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, "\x1b_Ga=T,f=%1,s=%2,v=%3,c=%4,r=%5,m=1\x1b\\");
    set(CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, "\x1b_Gm=1;");
    set(CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, "\x1b\\");
    set(CHAFA_TERM_SEQ_END_KITTY_IMAGE, "\x1b_Gm=0\x1b\\");
  }
  return info;
}

// A string capability of the terminal without its padding, or the fallback.
std::string capability(const char* name, const char* fallback) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return fallback;
  std::string bytes;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      while (*at != '\0' && *at != '>') ++at;
      if (*at == '\0') break;
      continue;
    }
    bytes += *at;
  }
  return bytes;
}

}  // namespace

void write_to_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 1000);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; the input side notices and ends the run
    }
  }
}

GraphicsView::GraphicsView(std::string setting, bool utf8, std::function<void(std::string_view)> keys)
    : setting_(std::move(setting)), utf8_(utf8), keys_(std::move(keys)) {}

GraphicsView::~GraphicsView() = default;

void GraphicsView::detect() {
  detected_ = true;
  if (setting_ != "symbols") {
    const bool ask_kitty = setting_ == "auto" && !term_starts_with("linux");
    write_to_terminal(graphics_queries(ask_kitty));
    std::string pending;
    std::string typed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_wait_ms);
    while (!answers_.finished) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd in{STDIN_FILENO, POLLIN, 0};
      if (poll(&in, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[512];
      const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      if (count <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(count));
      take_answers(pending, answers_, typed);
    }
    typed += pending;
    if (!typed.empty() && keys_) keys_(typed);
  }
  way_ = choose_graphics_way(setting_, answers_);
  if (way_ == GraphicsWay::symbols) {
    symbols_ = std::make_unique<SymbolPicture>(SymbolOptions{utf8_, term_starts_with("linux"), terminal_colours()},
                                               geometry());
  } else {
    ChafaTermInfo* info = term_info_for(way_);
    pixels_ = std::make_unique<PixelPicture>(
        way_ == GraphicsWay::sixel ? PictureProtocol::sixel : PictureProtocol::kitty, info, geometry());
    chafa_term_info_unref(info);
  }
}

TerminalGeometry GraphicsView::geometry() const {
  TerminalGeometry g{COLS, LINES, fallback_cell_width_px, fallback_cell_height_px};
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 && size.ws_xpixel > 0 &&
      size.ws_ypixel > 0) {
    g.cell_width_px = size.ws_xpixel / size.ws_col;
    g.cell_height_px = size.ws_ypixel / size.ws_row;
  } else if (answers_.cell_width_px > 0) {
    g.cell_width_px = answers_.cell_width_px;
    g.cell_height_px = answers_.cell_height_px;
  }
  return g;
}

void GraphicsView::give_back(TerminalScreen& painter) {
  if (!showing_) return;
  if (pixels_) write_to_terminal(pixels_->remove());
  showing_ = false;
  painter.repaint_all();
  painter.cursor_unknown();
}

bool GraphicsView::draw(const Frame& frame, TerminalScreen& painter) {
  if (frame.mode != 1 || rows_that_fit(frame, LINES, COLS) == 0) {
    give_back(painter);
    return false;
  }
  if (!detected_) detect();
  std::string bytes;
  if (!showing_) {
    // The screen is cleared in the terminal's own colours, as the painter
    // clears it; the cursor has no place on a picture.
    bytes += capability("sgr0", "\x1b[m");
    bytes += capability("clear", "\x1b[H\x1b[2J");
    bytes += capability("civis", "\x1b[?25l");
    if (pixels_) pixels_->set_geometry(geometry());
    if (symbols_) symbols_->set_geometry(geometry());
    showing_ = true;
  }
  bytes += pixels_ ? pixels_->update(frame) : symbols_->update(frame);
  write_to_terminal(bytes);
  return true;
}

void GraphicsView::window_changed() {
  if (!showing_) return;
  if (pixels_) write_to_terminal(pixels_->remove());
  showing_ = false;
}

void GraphicsView::finish() {
  if (showing_ && pixels_) write_to_terminal(pixels_->remove());
  showing_ = false;
}

}  // namespace orrery
