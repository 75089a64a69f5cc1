# The speaker's output: silence or a WAV file on the program's clock, and the
# sound device through SDL2's audio where the build holds it, in a module of
# its own.
target_sources(orrery_platform PRIVATE
  sound/clocked_output.cpp
  sound/sound_factory.cpp
  sound/square_synth.cpp
  sound/wav_file.cpp)
if(ORRERY_WITH_SOUND_DEVICE)
  find_package(SDL2 REQUIRED)
  find_package(Threads REQUIRED)
  orrery_module(orrery_sound_device_module FILE orrery-sound-device.so LIBRARIES SDL2::SDL2 Threads::Threads)
  target_sources(orrery_sound_device_module_code PRIVATE sound/device_output.cpp)
endif()
# The page's output: WebAudio through the page's JavaScript.
if(EMSCRIPTEN)
  target_sources(orrery_platform PRIVATE sound/web_audio_output.cpp)
endif()
