# The adapter's picture: text and graphics cells painted into the 640 x 400
# picture the colour adapter put on its monitor, with its blink clock and
# cursor shapes; shared by every back end that shows pixels.
target_sources(orrery_platform PRIVATE
  backends/pixel/blink_clock.cpp
  backends/pixel/screen_picture.cpp)
