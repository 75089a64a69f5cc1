# What the back ends share: the signals every run answers.
list(APPEND ORRERY_PLATFORM_SOURCES
  backends/signal_watch.cpp)
