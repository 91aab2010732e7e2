# Only the data floor speaks SQL: no string literal outside src/data holds
# a statement.
#   cmake -DSOURCE_DIR=<folder holding src/> -P check_sql.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# SELECT in capitals (a window's "Select a position" is no statement); the
# others in any case, with the word that makes them statements.
set(upper_only "(^|[^A-Za-z0-9_])SELECT[ \t(]")
set(any_case "(^|[^A-Z0-9_])(INSERT[ \t]+INTO|DELETE[ \t]+FROM|UPDATE[ \t]+[A-Z0-9_$]+[ \t]+SET|EXECUTE[ \t]+(BLOCK|PROCEDURE)|MERGE[ \t]+INTO)([^A-Z0-9_]|$)")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(found "")
set(checked 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^data/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  # Semicolons would split the lines as a CMake list: kept aside as a mark.
  file(READ "${SOURCE_DIR}/src/${source}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    # Escaped quotes would end a literal early; they hold no statement.
    string(REPLACE "\\\"" "" line "${line}")
    string(REGEX MATCHALL "\"[^\"]*\"" literals "${line}")
    foreach(literal IN LISTS literals)
      string(TOUPPER "${literal}" upper)
      if(literal MATCHES "${upper_only}" OR upper MATCHES "${any_case}")
        string(REPLACE "<semicolon>" ";" literal "${literal}")
        string(APPEND found "\n  src/${source}:${number}: ${literal}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "SQL outside src/data (ask the data floor for it by name):${found}")
endif()
message(STATUS "${checked} files outside src/data, no statement among their strings")
