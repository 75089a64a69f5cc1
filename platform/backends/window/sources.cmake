# The window back end, through SDL2 (and Xlib for small copies under X11);
# screenshots through libpng; the window's icon drawn from the desktop
# entry's by ImageMagick at build time. It is a module of its own.
find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)
orrery_module(orrery_window_module FILE orrery-window.so LIBRARIES SDL2::SDL2 PNG::PNG Threads::Threads X11::X11)
target_sources(orrery_window_module_code PRIVATE
  backends/window/display_connection.cpp
  backends/window/png_file.cpp
  backends/window/screenshot_place.cpp
  backends/window/sdl_keys.cpp
  backends/window/signal_waker.cpp
  backends/window/window_backend.cpp
  backends/window/window_title.cpp
  backends/window/window_view.cpp
  backends/window/x11_copy.cpp
  backends/window/x11_desktop.cpp)

find_program(ORRERY_IMAGEMAGICK convert REQUIRED)
set(icon_svg "${PROJECT_SOURCE_DIR}/packaging/orrery.svg")
set(icon_rgba "${CMAKE_CURRENT_BINARY_DIR}/window_icon.rgba")
set(icon_cpp "${CMAKE_CURRENT_BINARY_DIR}/window_icon.cpp")
add_custom_command(
  OUTPUT "${icon_rgba}"
  COMMAND "${ORRERY_IMAGEMAGICK}" -background none "${icon_svg}" -resize 64x64! -depth 8 "rgba:${icon_rgba}"
  DEPENDS "${icon_svg}"
  COMMENT "Drawing the window's icon"
  VERBATIM)
add_custom_command(
  OUTPUT "${icon_cpp}"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=${icon_rgba} -DOUTPUT=${icon_cpp} -DNAME=window_icon_rgba
          -DHEADER=platform/backends/window/window_icon.h -P "${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake"
  DEPENDS "${icon_rgba}" "${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake"
  VERBATIM)
target_sources(orrery_window_module_code PRIVATE "${icon_cpp}")
