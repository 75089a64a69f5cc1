# The adapter's picture: text and graphics cells painted into the 640 x 400
# picture the colour adapter put on its monitor, with its blink clock and
# cursor shapes; shared by every back end that shows pixels.
list(APPEND ORRERY_PLATFORM_SOURCES
  backends/adapter/blink_clock.cpp
  backends/adapter/screen_picture.cpp)
