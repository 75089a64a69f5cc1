# The terminal back end, through ncurses with wide characters.
orrery_backend(orrery_terminal_backend)
target_sources(orrery_terminal_backend PRIVATE
  backends/terminal/cga_colours.cpp
  backends/terminal/colour_way.cpp
  backends/terminal/cursor_shape.cpp
  backends/terminal/graphics_answers.cpp
  backends/terminal/graphics_view.cpp
  backends/terminal/key_decoder.cpp
  backends/terminal/picture_png.cpp
  backends/terminal/pixel_picture.cpp
  backends/terminal/sixel_encoder.cpp
  backends/terminal/small_window_notice.cpp
  backends/terminal/symbol_canvas.cpp
  backends/terminal/symbol_picture.cpp
  backends/terminal/terminal_capabilities.cpp
  backends/terminal/terminal_backend.cpp
  backends/terminal/terminal_hooks.cpp
  backends/terminal/terminal_input.cpp
  backends/terminal/terminal_locale.cpp
  backends/terminal/terminal_modes.cpp
  backends/terminal/terminal_output.cpp
  backends/terminal/terminal_screen.cpp
  backends/terminal/terminal_type.cpp
  backends/terminal/text_blink.cpp)
# ncurses with wide characters, as an imported target (the benchmarks' floor
# links it too, hence GLOBAL). Its feature macros (_DEFAULT_SOURCE,
# _XOPEN_SOURCE) are left out: the C++ compiler's _GNU_SOURCE holds them,
# and a definition that only some targets had would keep the shared
# precompiled headers from them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET GLOBAL ncursesw)
set_property(TARGET PkgConfig::NCURSESW PROPERTY INTERFACE_COMPILE_OPTIONS "")
target_link_libraries(orrery_terminal_backend PUBLIC PkgConfig::NCURSESW)
# The graphics screen's pictures: chafa draws the symbols, in a module of
# its own.
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
orrery_module(orrery_symbols_module FILE orrery-symbols.so LIBRARIES PkgConfig::CHAFA)
target_sources(orrery_symbols_module_code PRIVATE backends/terminal/chafa_canvas.cpp)
# Kitty pictures go as PNG files made by libpng, in a module of its own.
find_package(PNG REQUIRED)
orrery_module(orrery_png_module FILE orrery-png.so LIBRARIES PNG::PNG)
target_sources(orrery_png_module_code PRIVATE backends/terminal/png_memory.cpp)
