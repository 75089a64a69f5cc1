# The headless back end: script mode, driven by a key script, its screens
# and sounds written to files, in virtual time.
orrery_backend(orrery_headless_backend)
target_sources(orrery_headless_backend PRIVATE
  backends/headless/key_script.cpp
  backends/headless/dump_format.cpp
  backends/headless/script_timeline.cpp
  backends/headless/headless_backend.cpp)
