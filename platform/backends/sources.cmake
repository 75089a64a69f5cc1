# What the back ends share: the signals every run answers, and the keys by
# their place for the window and the page.
target_sources(orrery_platform PRIVATE
  backends/key_place_table.cpp
  backends/signal_watch.cpp)
