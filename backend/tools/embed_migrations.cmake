# Writes a C++ source holding every migration of INPUT_DIR byte for byte, so
# their checksums at run time are those of the files as committed.
#   cmake -DOUTPUT=<generated .cpp> -DINPUT_DIR=<migrations dir> -P embed_migrations.cmake
if(NOT OUTPUT OR NOT INPUT_DIR)
  message(FATAL_ERROR "embed_migrations: OUTPUT and INPUT_DIR are required")
endif()

file(GLOB files RELATIVE ${INPUT_DIR} ${INPUT_DIR}/*.sql)
list(SORT files)

set(arrays "")
set(entries "")
set(index 0)
foreach(file ${files})
  if(NOT file MATCHES "^V([0-9]+)__([A-Za-z0-9_]+)\\.sql$")
    message(FATAL_ERROR "embed_migrations: ${file} is not named V<number>__<name>.sql")
  endif()
  set(digits ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  # The number is the digits' integer value: drop leading zeros, keep a lone 0.
  string(REGEX REPLACE "^0+([0-9])" "\\1" number ${digits})

  file(READ ${INPUT_DIR}/${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char migration_${index}[] = {${bytes} '\\0'};\n")
  string(APPEND entries "    {${number}, \"${name}\", std::string_view(migration_${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from ${INPUT_DIR} by embed_migrations.cmake; do not edit.
#include \"db/embedded_migrations.hpp\"

namespace tarvane::db {
namespace {

${arrays}
constexpr EmbeddedMigration table[] = {
${entries}};

}  // namespace

std::span<const EmbeddedMigration> embedded_migrations() { return table; }

}  // namespace tarvane::db
")

# Leave an unchanged file alone so nothing recompiles without cause.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
