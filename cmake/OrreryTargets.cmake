# One place for the compiler settings of every target of the project.

option(ORRERY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The fuzzing build (clang only): every target instrumented for libFuzzer and
# the sanitizers, and the fuzz targets of fuzz/ added.
option(ORRERY_FUZZ "Build the libFuzzer targets (clang), with ASan and UBSan" OFF)
# The web page is the build of an emscripten toolchain (tools/web, the web
# preset): the disk as a static site, in place of the programs, with none
# of the native back ends, the sound device or tests of its own (the page's
# tests run in the native build, which drives a browser).
if(EMSCRIPTEN)
  set(native OFF)
else()
  set(native ON)
endif()
# The back ends and the sound device that a build holds; a build without
# them still has script mode, silence and WAV files. The tests of what is
# left out are left out with it.
option(ORRERY_WITH_TERMINAL "Build the terminal back end (ncurses and chafa)" ${native})
option(ORRERY_WITH_WINDOW "Build the window back end (SDL2 and libpng)" ${native})
option(ORRERY_WITH_SOUND_DEVICE "Build the sound device output (SDL2's audio)" ${native})
option(BUILD_TESTING "Build the tests" ${native})

# The programs of the build tree find the source tree's sample disk through
# a link at the top of the build folder, a folder or two above their
# executables; no path of this machine is compiled in, so that an installed
# program (and the package) knows only the disk of its own installation.
set(ORRERY_TREE_DISK_LINK "orrery-source-disk")
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/disk" "${PROJECT_BINARY_DIR}/${ORRERY_TREE_DISK_LINK}" SYMBOLIC)

# Where an installation puts things, below any prefix. The programs find the
# disk and the orrery command finds the programs by paths relative to their
# own executables, so that an installed tree still works when moved.
include(GNUInstallDirs)
set(ORRERY_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/orrery")
set(ORRERY_DISK_DIR "${CMAKE_INSTALL_DATADIR}/orrery/disk")
file(RELATIVE_PATH ORRERY_INSTALLED_DISK "/prefix/${ORRERY_PROGRAM_DIR}" "/prefix/${ORRERY_DISK_DIR}")
# The orrery command (which holds every program) and the tools stand in bin.
file(RELATIVE_PATH ORRERY_INSTALLED_DISK_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${ORRERY_DISK_DIR}")
file(RELATIVE_PATH ORRERY_INSTALLED_PROGRAMS "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${ORRERY_PROGRAM_DIR}")

# The version and those places reach the code through one generated header,
# "orrery_build.h", in a folder of generated headers that every target reads.
set(ORRERY_GENERATED_HEADERS "${PROJECT_BINARY_DIR}/generated")
configure_file(cmake/orrery_build.h.in "${ORRERY_GENERATED_HEADERS}/orrery_build.h" @ONLY)

# The compiler's options of every target: warnings, exact numbers, and the
# sanitizers of the build.
function(orrery_compile_settings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough
    # GCC 12 reports std::string assignments from literals as overlapping
    # copies once they are inlined at -O2 (a known false positive of the
    # compiler); the check says nothing about our code.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    # Program numbers are single precision and every intermediate result is
    # stored before the next step: no fused multiply-add, no fast-math.
    -ffp-contract=off -fno-fast-math
    # The page's module: exceptions end a run from inside the waits that
    # yield to the browser, which emscripten's own exceptions survive.
    $<$<BOOL:${EMSCRIPTEN}>:-fexceptions>)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${ORRERY_GENERATED_HEADERS}")
  if(ORRERY_FUZZ)
    target_compile_options(${target} PRIVATE
      -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  elseif(ORRERY_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Headers that most sources include are parsed once a build: a precompiled
# header made by an OWNER target that compiles no code, reused by every
# target of the same kind. GCC takes a precompiled header only where the
# options that shape code match, so the owner gets the same settings as its
# users (SETTINGS_FUNCTION, then OPTIONS). Definitions of our own that the
# headers never read may differ between the users. GCC 12 can report a false
# finding of its optimiser (-Warray-bounds) from inside a standard header that
# comes precompiled, where the same header read as text is quiet: a source
# where it does is compiled without (SKIP_PRECOMPILE_HEADERS).
function(orrery_shared_headers target owner settings_function)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "" "OPTIONS;LIBRARIES;HEADERS")
  if(NOT TARGET ${owner})
    file(WRITE "${PROJECT_BINARY_DIR}/${owner}.cpp" "// The owner of a precompiled header; it holds no code.\n")
    add_library(${owner} STATIC "${PROJECT_BINARY_DIR}/${owner}.cpp")
    cmake_language(CALL ${settings_function} ${owner})
    target_compile_options(${owner} PRIVATE ${ARG_OPTIONS})
    target_link_libraries(${owner} PRIVATE ${ARG_LIBRARIES})
    target_precompile_headers(${owner} PRIVATE ${ARG_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# The settings of the code of the disk's programs, the run-time and the
# tools: the build's own optimisation and debug information.
set(ORRERY_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <filesystem> <fstream>
  <functional> <map> <memory> <optional> <span> <sstream> <stdexcept> <string> <string_view>
  <utility> <vector>)
function(orrery_target_settings target)
  orrery_compile_settings(${target})
  orrery_shared_headers(${target} orrery_common_headers orrery_compile_settings HEADERS ${ORRERY_COMMON_HEADERS})
endfunction()

# The parts of the run-time that stand on a large library of their own are
# modules (FILE, as orrery-window.so) beside the programs, which load one
# when a run first needs it. The module's code is compiled once, as
# position-independent objects (TARGET_code, which takes SOURCES or its
# sources by target_sources), for the module and for the test programs that
# link it in. A module links none of the run-time: it
# takes the run-time's code from the program that loads it, which holds all
# of it and exports what the modules use (orrery_loads_modules).
function(orrery_module_code_settings target)
  orrery_compile_settings(${target})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
function(orrery_module target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FILE" "SOURCES;LIBRARIES")
  add_library(${target}_code OBJECT ${ARG_SOURCES})
  target_link_libraries(${target}_code PRIVATE orrery_build_holds)
  orrery_module_code_settings(${target}_code)
  orrery_shared_headers(${target}_code orrery_module_headers orrery_module_code_settings
    HEADERS ${ORRERY_COMMON_HEADERS})
  add_dependencies(${target}_code orrery_module_build)
  target_link_libraries(${target}_code PUBLIC ${ARG_LIBRARIES})
  add_library(${target} MODULE $<TARGET_OBJECTS:${target}_code>)
  orrery_compile_settings(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  string(REGEX REPLACE "\\.so$" "" name "${ARG_FILE}")
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${name}"
    LIBRARY_OUTPUT_DIRECTORY "${ORRERY_BIN_FOLDER}")
  install(TARGETS ${target} LIBRARY DESTINATION "${ORRERY_PROGRAM_DIR}")
  set_property(GLOBAL APPEND PROPERTY ORRERY_MODULES ${target})
endfunction()

# The files of the build's modules, as generator expressions, into `out`.
function(orrery_module_files out)
  get_property(modules GLOBAL PROPERTY ORRERY_MODULES)
  list(TRANSFORM modules REPLACE "^.+$" "$<TARGET_FILE:\\0>" OUTPUT_VARIABLE files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# The list of what a program exports to the modules, made from the modules
# themselves once they are built (cmake/module_exports.cmake): only the
# modules' interface, not the whole run-time, leaves the program.
set(ORRERY_MODULE_EXPORTS "${PROJECT_BINARY_DIR}/module_exports.list")
function(orrery_module_exports)
  get_property(modules GLOBAL PROPERTY ORRERY_MODULES)
  if(NOT modules)
    return()
  endif()
  orrery_module_files(files)
  list(JOIN files "\n" files)
  set(module_list "${PROJECT_BINARY_DIR}/module_files.txt")
  file(GENERATE OUTPUT "${module_list}" CONTENT "${files}\n")
  add_custom_command(
    OUTPUT "${ORRERY_MODULE_EXPORTS}"
    COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DOUTPUT=${ORRERY_MODULE_EXPORTS} -DMODULES=${module_list}
            -P "${PROJECT_SOURCE_DIR}/cmake/module_exports.cmake"
    DEPENDS ${modules} "${module_list}" "${PROJECT_SOURCE_DIR}/cmake/module_exports.cmake"
    COMMENT "Listing what the programs export to the modules"
    VERBATIM)
  add_custom_target(orrery_module_exports DEPENDS "${ORRERY_MODULE_EXPORTS}")
endfunction()

# An executable that starts programs of the disk: it holds the whole
# run-time (every object of the library, for a module may need what the
# program itself does not), exports to the modules what they use, and
# building it builds the modules. The run-time is linked whole wherever the
# executable's libraries link it too; it is linked at the end of the
# executable's folder, after the libraries that need it, so that the link
# names it once (a library named twice whole would be defined twice).
function(orrery_loads_modules target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL target_link_libraries [[${target}]] PRIVATE
    [[$<LINK_LIBRARY:WHOLE_ARCHIVE,orrery_platform>]])")
  set_target_properties(${target} PROPERTIES LINK_LIBRARY_OVERRIDE_orrery_platform WHOLE_ARCHIVE)
  if(TARGET orrery_module_exports)
    add_dependencies(${target} orrery_module_exports)
    target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${ORRERY_MODULE_EXPORTS}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${ORRERY_MODULE_EXPORTS}")
  endif()
endfunction()

# A test program (or a benchmark) that runs the run-time on a back end: it
# has every module's code linked in, and loads none.
function(orrery_links_modules target)
  get_property(modules GLOBAL PROPERTY ORRERY_MODULES)
  foreach(module IN LISTS modules)
    target_link_libraries(${target} PRIVATE ${module}_code)
  endforeach()
endfunction()

# Every program and command of a build stands in one folder, bin/ at the top
# of the build, as an installation has them: a program started from the build
# tree finds the others beside it, as it would once installed.
set(ORRERY_BIN_FOLDER "${PROJECT_BINARY_DIR}/bin")
function(orrery_in_bin_folder target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ORRERY_BIN_FOLDER}")
endfunction()

# A program of the disk: one executable linking the run-time services. The
# web page holds every program in its one module instead, through their
# Program objects: there the executable is only a target that is not built.
function(orrery_program target)
  if(EMSCRIPTEN)
    add_library(${target} STATIC EXCLUDE_FROM_ALL ${ARGN})
    return()
  endif()
  add_executable(${target} ${ARGN})
  orrery_target_settings(${target})
  orrery_in_bin_folder(${target})
  orrery_loads_modules(${target})
  install(TARGETS ${target} RUNTIME DESTINATION "${ORRERY_PROGRAM_DIR}")
endfunction()

# A program of the disk in its folder NAME: its routines in the library
# NAME_core (SOURCES, program.cpp among them, which defines NAME_program),
# which its tests and the executables that hold every program link, and the
# program NAME, whose main.cpp runs it.
function(orrery_disk_program name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES")
  add_library(${name}_core STATIC ${ARG_SOURCES})
  orrery_target_settings(${name}_core)
  target_link_libraries(${name}_core PUBLIC orrery_platform)
  orrery_program(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core)
endfunction()

# A tool a user types (quizlib, cliplib), not started from the menu: one
# executable in bin/ of the build, and on PATH beside orrery once installed.
# Its main is the platform's tool_main; what it does is in its LIBRARIES.
function(orrery_tool target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
  add_executable(${target} ${ARG_SOURCES})
  orrery_target_settings(${target})
  orrery_in_bin_folder(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endfunction()

# The settings of test code (the tests and their support, not the code they
# test): compiled for a quick build rather than quick code, without
# optimisation and with line tables only (enough for a backtrace and a
# sanitizer's report), so that the code under test alone keeps the build's
# optimisation and debug information; GoogleTest's header parsed once.
set(ORRERY_TEST_CODE_OPTIONS -O0 -g1)
function(orrery_test_code_settings target)
  orrery_compile_settings(${target})
  target_compile_options(${target} PRIVATE ${ORRERY_TEST_CODE_OPTIONS})
  target_link_libraries(${target} PRIVATE GTest::gtest)
  orrery_shared_headers(${target} orrery_test_headers orrery_compile_settings
    OPTIONS ${ORRERY_TEST_CODE_OPTIONS} LIBRARIES GTest::gtest HEADERS
    <gtest/gtest.h> <filesystem> <fstream> <map> <optional> <sstream> <string> <string_view> <vector>)
endfunction()

# A GoogleTest executable registered with CTest.
function(orrery_test target)
  add_executable(${target} ${ARGN})
  orrery_test_code_settings(${target})
  target_link_libraries(${target} PRIVATE orrery_platform GTest::gtest_main)
  orrery_links_modules(${target})
  # A test executable's sources are compiled as one: GoogleTest's templates
  # and our headers are instantiated once for all of them. So names at file
  # scope (even in anonymous namespaces) are shared within one test target:
  # what several files need goes into the test support.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORRERY_BUILD_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# A test that runs built programs: it links the test support, is built after
# them, and knows where each one is by a definition, given as pairs of a
# name and a target: PROGRAMS CAROLS_PATH carols.
function(orrery_program_test target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;PROGRAMS")
  orrery_test(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE orrery_test_support)
  while(ARG_PROGRAMS)
    list(POP_FRONT ARG_PROGRAMS name program)
    add_dependencies(${target} ${program})
    target_compile_definitions(${target} PRIVATE ${name}="$<TARGET_FILE:${program}>")
  endwhile()
endfunction()
