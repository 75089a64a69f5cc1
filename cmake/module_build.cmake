# Writes the header that names the build of the modules' interface: a hash
# of the run-time's headers (the classes a module shares with the program
# that loads it) and of what shapes their code (the compiler and its
# options), so that a module of another build is refused even where the
# version is the same. Run at build time, whenever a header changes:
#   cmake -DTOP=SOURCE_TREE -DHEADERS=LIST_FILE -DSHAPE=TEXT -DVERSION=V -DOUTPUT=HEADER -P module_build.cmake
file(STRINGS "${HEADERS}" headers)
set(text "${SHAPE}\n")
foreach(header IN LISTS headers)
  file(SHA256 "${TOP}/${header}" hash)
  string(APPEND text "${header} ${hash}\n")
endforeach()
string(SHA256 build "${text}")
string(SUBSTRING "${build}" 0 16 build)
file(WRITE "${OUTPUT}.new" "// The build of the modules' interface, written at build time.
#pragma once

#include \"orrery_build.h\"

#define ORRERY_MODULE_BUILD \"${VERSION}-${build}\"
// The start of every module's table.
#define ORRERY_MODULE_HEADER {ORRERY_VERSION, ORRERY_MODULE_BUILD}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
