# The window back end, through SDL2; screenshots through libpng.
list(APPEND ORRERY_PLATFORM_SOURCES
  backends/window/display_connection.cpp
  backends/window/png_file.cpp
  backends/window/sdl_keys.cpp
  backends/window/signal_waker.cpp
  backends/window/window_backend.cpp
  backends/window/window_view.cpp)
find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
list(APPEND ORRERY_PLATFORM_LIBRARIES SDL2::SDL2 PNG::PNG Threads::Threads)
