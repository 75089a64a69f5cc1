# Writes the list of what a program that loads modules exports to them (a
# linker's dynamic list): every symbol a module takes from outside it, and
# the type information and virtual tables a module holds copies of, so that
# a type that crosses the boundary is one type on both sides (an exception
# thrown in a module and caught in the program, say). Symbols the program
# does not define (those of the C library, SDL's) are ignored by the linker.
# Run at build time, after the modules are built:
#   cmake -DNM=nm -DOUTPUT=LIST -DMODULES=FILE_OF_MODULES -P module_exports.cmake
file(STRINGS "${MODULES}" modules)
set(symbols)
foreach(module IN LISTS modules)
  execute_process(COMMAND "${NM}" -D -P --undefined-only "${module}"
    OUTPUT_VARIABLE undefined RESULT_VARIABLE failed)
  execute_process(COMMAND "${NM}" -D -P --defined-only "${module}"
    OUTPUT_VARIABLE defined RESULT_VARIABLE failed_too)
  if(failed OR failed_too)
    message(FATAL_ERROR "cannot read the symbols of ${module}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${undefined}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ @]+" name "${line}")
    list(APPEND symbols "${name}")
  endforeach()
  string(REGEX MATCHALL "_ZT[ISVT][^ @\n]*" types "${defined}")
  list(APPEND symbols ${types})
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
list(JOIN symbols ";\n  " entries)
file(WRITE "${OUTPUT}.new" "{\n  ${entries};\n};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
