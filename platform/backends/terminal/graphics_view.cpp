// Asking the terminal, and handing the screen between the text painter and
// the pictures. Both write straight to the terminal; the painter is told to
// repaint everything when it has the screen again.
#include "platform/backends/terminal/graphics_view.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/terminal/symbol_picture.h"
#include "platform/backends/terminal/terminal_output.h"
#include "platform/backends/terminal/terminal_screen.h"

namespace orrery {
namespace {

// Every terminal answers the device attributes at once; one that has not
// within this time is not going to.
constexpr int answer_wait_ms = 300;

}  // namespace

GraphicsView::GraphicsView(Graphics setting, const TerminalCapabilities& capabilities,
                           std::function<void(std::string_view)> keys)
    : setting_(setting), caps_(capabilities), keys_(std::move(keys)) {}

GraphicsView::~GraphicsView() = default;

void GraphicsView::detect() {
  detected_ = true;
  if (setting_ != Graphics::symbols) {
    // tmux and screen show no kitty pictures, and tmux would take the
    // query for the pane's title; the Linux console would print it.
    const bool ask_kitty = setting_ == Graphics::automatic && !caps_.console && !caps_.multiplexer;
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
    symbols_ = std::make_unique<SymbolPicture>(SymbolOptions{caps_.utf8, caps_.console, caps_.colours}, geometry());
  } else {
    pixels_ = std::make_unique<PixelPicture>(
        way_ == GraphicsWay::sixel ? PictureProtocol::sixel : PictureProtocol::kitty, geometry());
  }
}

TerminalGeometry GraphicsView::geometry() const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
  return terminal_geometry(COLS, LINES, size.ws_xpixel, size.ws_ypixel, answers_);
}

void GraphicsView::give_back(TerminalScreen& painter) {
  if (!showing_) return;
  if (pixels_) write_to_terminal(pixels_->remove());
  showing_ = false;
  painter.repaint_all();
  painter.cursor_unknown();
}

bool GraphicsView::draw(const Frame& frame, TerminalScreen& painter) {
  if (frame.mode != 1) {
    give_back(painter);
    return false;
  }
  if (!detected_) detect();
  // The grid of symbols needs the text screen's cells; a picture of pixels
  // only its pixels, which a window of 80 x 24 usually has.
  if (rows_that_fit(frame, LINES, COLS) == 0 && !(pixels_ && picture_fits(geometry()))) {
    give_back(painter);
    return false;
  }
  std::string bytes;
  if (!showing_) {
    // The screen is cleared to black, as the painter clears it; the cursor
    // has no place on a picture.
    const TerminalGeometry now = geometry();
    // A picture of pixels leaves part of its cells uncovered: they are
    // blanked black with the rest.
    TerminalCapabilities::Box picture;
    if (pixels_) pixels_->set_geometry(now);
    if (symbols_) {
      symbols_->set_geometry(now);
      picture = symbols_->box();
    }
    bytes += caps_.clear_to_black(LINES, COLS, picture);
    bytes += caps_.cursor_invisible;
    painter.screen_taken();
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
