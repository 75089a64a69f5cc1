# What the back ends share: the signals every run answers, and the keys by
# their place for the window and the page.
list(APPEND ORRERY_PLATFORM_SOURCES
  backends/key_place_table.cpp
  backends/signal_watch.cpp)
