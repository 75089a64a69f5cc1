# What the back ends share: the signals every run answers.
target_sources(orrery_platform PRIVATE
  backends/signal_watch.cpp)
