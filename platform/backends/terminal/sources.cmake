# The terminal back end, through ncurses with wide characters.
list(APPEND ORRERY_PLATFORM_SOURCES
  backends/terminal/cga_colours.cpp
  backends/terminal/colour_way.cpp
  backends/terminal/cursor_shape.cpp
  backends/terminal/key_decoder.cpp
  backends/terminal/signal_watch.cpp
  backends/terminal/small_window_notice.cpp
  backends/terminal/terminal_backend.cpp
  backends/terminal/terminal_screen.cpp)
set(CURSES_NEED_NCURSES TRUE)
set(CURSES_NEED_WIDE TRUE)
find_package(Curses REQUIRED)
list(APPEND ORRERY_PLATFORM_LIBRARIES ${CURSES_LIBRARIES})
include_directories(${CURSES_INCLUDE_DIRS})
