# The web back end: the page's canvas, keys and WebAudio through emscripten's
# JavaScript glue; every wait yields to the browser (Asyncify).
list(APPEND ORRERY_PLATFORM_SOURCES
  backends/web/command_runner_refused.cpp
  backends/web/web_address_settings.cpp
  backends/web/web_backend.cpp
  backends/web/web_keys.cpp)
