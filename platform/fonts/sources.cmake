# The screen fonts, rendered at build time from Debian's fonts-pc by
# tools/fontgen (a host program that links FreeType).
set(ORRERY_FONT_FOLDER "/usr/share/fonts/pc" CACHE PATH "Folder of the fonts-pc TrueType fonts")
# A cross build (the web page) runs a host build of the tool, which it is given.
set(ORRERY_HOST_FONTGEN "" CACHE FILEPATH "A host build of orrery_fontgen, for a cross build")
if(ORRERY_HOST_FONTGEN)
  set(fontgen "${ORRERY_HOST_FONTGEN}")
else()
  find_package(Freetype REQUIRED)
  add_executable(orrery_fontgen "${PROJECT_SOURCE_DIR}/tools/fontgen/fontgen.cpp" base/codepage437.cpp)
  target_include_directories(orrery_fontgen PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(orrery_fontgen PRIVATE Freetype::Freetype)
  set(fontgen orrery_fontgen)
endif()
set(ORRERY_FONT_TABLES "${CMAKE_CURRENT_BINARY_DIR}/font_tables.cpp")
add_custom_command(
  OUTPUT "${ORRERY_FONT_TABLES}"
  COMMAND ${fontgen} "${ORRERY_FONT_TABLES}"
          glyph_8x8 "${ORRERY_FONT_FOLDER}/Px_IBM_CGA.ttf" 8 7
          glyph_8x16 "${ORRERY_FONT_FOLDER}/Px_IBM_VGA8.ttf" 16 12
  DEPENDS ${fontgen} "${ORRERY_FONT_FOLDER}/Px_IBM_CGA.ttf" "${ORRERY_FONT_FOLDER}/Px_IBM_VGA8.ttf"
  COMMENT "Rendering the screen fonts"
  VERBATIM)
target_sources(orrery_platform PRIVATE "${ORRERY_FONT_TABLES}")
