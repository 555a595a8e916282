# Writes a C++ source that holds files byte for byte, each as the body of a
# function returning std::string_view, declared in a header of the project.
#
#   cmake -DOUTPUT=out.cc -DHEADER=dir/file.h -DNAMESPACE=ns -DDIR=dir
#         -DFILES=function=file,function=file,... -P embed_files.cmake
#
# FILES names each function with its file below DIR (commas, not
# semicolons, part them: a custom command's arguments keep commas as they
# are).  Every byte is written as a hexadecimal escape, so that no byte of a
# file (a quote, a backslash, a NUL, a byte beyond ASCII) is read as C++ and
# the compiler's execution character set changes none.
foreach(variable OUTPUT HEADER NAMESPACE DIR FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "embed_files.cmake: -D${variable}=... is missing")
  endif()
endforeach()

# Bytes a line of the output holds.
set(line_bytes 32)
math(EXPR line_hex "${line_bytes} * 2")

string(REPLACE "," ";" files "${FILES}")
set(text "// Written by embed_files.cmake from the files named below: edit them,\n")
string(APPEND text "// not this.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(entry IN LISTS files)
  if(NOT entry MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.+)$")
    message(FATAL_ERROR "embed_files.cmake: not function=file: ${entry}")
  endif()
  set(function ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  file(READ "${DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  # Adjacent string literals, a line of escapes each; an empty file is "".
  set(literal "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} ${line_hex} piece)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" piece "${piece}")
    string(APPEND literal "\n      \"${piece}\"")
    math(EXPR at "${at} + ${line_hex}")
  endwhile()
  if(literal STREQUAL "")
    set(literal " \"\"")
  endif()
  string(APPEND text "\n// ${file}, ${size} bytes.\nstd::string_view ${function}() {\n"
    "  static constexpr char bytes[] =${literal};\n"
    "  return {bytes, sizeof bytes - 1};\n}\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${text}")
