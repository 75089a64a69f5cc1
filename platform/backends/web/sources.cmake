# The web back end: the page's canvas, keys and WebAudio through emscripten's
# JavaScript glue; every wait yields to the browser (Asyncify).
orrery_backend(orrery_web_backend)
target_sources(orrery_web_backend PRIVATE
  backends/web/command_runner_refused.cpp
  backends/web/screen_text.cpp
  backends/web/web_address_settings.cpp
  backends/web/web_backend.cpp
  backends/web/web_keys.cpp)
