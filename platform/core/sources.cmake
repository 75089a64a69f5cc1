target_sources(orrery_platform PRIVATE
  core/graphics_screen.cpp
  core/file_names.cpp
  core/input_file.cpp
  core/input_text.cpp
  core/keyboard.cpp
  core/local_clock.cpp
  core/music_parser.cpp
  core/output_channel.cpp
  core/interruptible_wait.cpp
  core/printer.cpp
  core/printer_file.cpp
  core/program_options.cpp
  core/program_search.cpp
  core/random_file.cpp
  core/random_source.cpp
  core/run_files.cpp
  core/run_sound.cpp
  core/tool_main.cpp
  core/runner.cpp
  core/runtime.cpp
  core/runtime_control.cpp
  core/runtime_event_pause.cpp
  core/runtime_files.cpp
  core/runtime_graphics.cpp
  core/runtime_keys.cpp
  core/runtime_programs.cpp
  core/speaker.cpp
  core/text_screen.cpp)
# A printer command runs as a process of its own, which a web page cannot
# start: the web back end brings its refusal in place of the runner.
if(NOT EMSCRIPTEN)
  target_sources(orrery_platform PRIVATE core/command_runner.cpp)
endif()
