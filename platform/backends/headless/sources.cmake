list(APPEND ORRERY_PLATFORM_SOURCES
  backends/headless/key_script.cpp
  backends/headless/dump_format.cpp
  backends/headless/script_timeline.cpp
  backends/headless/headless_backend.cpp)
