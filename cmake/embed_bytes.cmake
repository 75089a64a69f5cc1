# Writes a file's bytes as a C++ array: cmake -DINPUT=file -DOUTPUT=file.cpp
# -DNAME=identifier -DHEADER=path/of/its/header.h -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}"
  "// Made at build time by cmake/embed_bytes.cmake; not edited by hand.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace orrery {\n\n"
  "const std::array<std::uint8_t, ${count}> ${NAME} = {\n  ${bytes}\n};\n\n"
  "}  // namespace orrery\n")
