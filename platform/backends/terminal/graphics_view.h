// The terminal back end's graphics screen: on the first frame of mode 1 it
// asks the terminal how it can show pictures, then shows each frame of
// mode 1 itself (sixel, kitty or symbols) and takes the picture away again
// when the program goes back to text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backends/terminal/graphics_answers.h"
#include "platform/backends/terminal/pixel_picture.h"
#include "platform/backends/terminal/terminal_capabilities.h"
#include "platform/base/types.h"

namespace orrery {

class TerminalScreen;
class SymbolPicture;

class GraphicsView {
 public:
  // setting: ORRERY_GRAPHICS. keys receives what the user typed while the
  // terminal was being asked.
  GraphicsView(Graphics setting, const TerminalCapabilities& capabilities,
               std::function<void(std::string_view)> keys);
  ~GraphicsView();
  GraphicsView(const GraphicsView&) = delete;
  GraphicsView& operator=(const GraphicsView&) = delete;

  // Shows a frame of mode 1 and returns true. For a frame of mode 0, or a
  // window too small for the screen, takes any picture away, has the
  // painter repaint everything, and returns false: the painter draws.
  bool draw(const Frame& frame, TerminalScreen& painter);

  // The window changed size, or the program came back from a suspend: the
  // next frame is laid out and sent again whole.
  void window_changed();

  // Before the terminal is given back: pictures that would outlive the
  // program's screen are removed.
  void finish();

  GraphicsWay way() const { return way_; }

 private:
  void detect();
  TerminalGeometry geometry() const;
  void give_back(TerminalScreen& painter);

  Graphics setting_;
  TerminalCapabilities caps_;
  std::function<void(std::string_view)> keys_;
  bool detected_ = false;
  bool showing_ = false;
  GraphicsWay way_ = GraphicsWay::symbols;
  TerminalAnswers answers_;
  std::unique_ptr<PixelPicture> pixels_;
  std::unique_ptr<SymbolPicture> symbols_;
};

}  // namespace orrery
