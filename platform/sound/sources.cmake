# The speaker's output: silence or a WAV file on the program's clock, and the
# sound device through SDL2's audio where the build holds it, in a module of
# its own.
list(APPEND ORRERY_PLATFORM_SOURCES
  sound/clocked_output.cpp
  sound/sound_factory.cpp
  sound/square_synth.cpp
  sound/wav_file.cpp)
if(ORRERY_WITH_SOUND_DEVICE)
  list(APPEND ORRERY_SOUND_DEVICE_SOURCES sound/device_output.cpp)
  find_package(SDL2 REQUIRED)
  find_package(Threads REQUIRED)
  list(APPEND ORRERY_SOUND_DEVICE_LIBRARIES SDL2::SDL2 Threads::Threads)
endif()
# The page's output: WebAudio through the page's JavaScript.
if(EMSCRIPTEN)
  list(APPEND ORRERY_PLATFORM_SOURCES sound/web_audio_output.cpp)
endif()
