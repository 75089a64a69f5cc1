// The window's connection to its display, whose descriptor becomes readable
// when the display sends events (a key, the close button), so that a wait
// that is not SDL's can wake for them too.
#pragma once

#include <SDL_video.h>

struct _XDisplay;

namespace orrery {

class DisplayConnection {
 public:
  DisplayConnection() = default;
  // The X server's connection of the window; none on another display
  // (Wayland), where only signals wake such a wait.
  explicit DisplayConnection(SDL_Window* window);

  // -1 where there is no connection of the X server.
  int fd() const { return fd_; }

  // Sends what is still buffered for the server, and says whether events
  // have been read from the connection that SDL has not taken yet (read
  // along with an answer, say): those no longer make it readable.
  bool events_read() const;

 private:
  _XDisplay* display_ = nullptr;
  int fd_ = -1;
};

}  // namespace orrery
