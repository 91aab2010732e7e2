# Every #include "..." of our sources points to the same floor or one below.
#   cmake -DSOURCE_DIR=<folder holding src/> -P check_floors.cmake
# The floors, lowest first, as the README's Layout describes them. Files in
# a folder of their own floor's list (the value types) sit below the rest of
# their folder.
cmake_minimum_required(VERSION 3.25)

set(value_files data/Decimal4 data/LocaleFormat data/ClockText data/PositionColor data/RateText)
set(floors
  "values"
  "data"
  "planning"
  "uikit"
  "report"
  "export"
  "widgets"
  "workspace dialogs staff"
  "app")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The floor number of a file given by its path under src/, without suffix.
function(floor_of stem out)
  if(stem IN_LIST value_files)
    set(${out} 0 PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^/]+" top "${stem}")
  set(n 0)
  foreach(floor IN LISTS floors)
    string(REPLACE " " ";" dirs "${floor}")
    if(top IN_LIST dirs)
      set(${out} ${n} PARENT_SCOPE)
      return()
    endif()
    math(EXPR n "${n} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(crossings "")
foreach(source IN LISTS sources)
  string(REGEX REPLACE "\\.(h|cpp)$" "" stem "${source}")
  floor_of("${stem}" from)
  if(from EQUAL -1)
    string(APPEND crossings "\n  src/${source}: its folder is on no floor")
    continue()
  endif()
  get_filename_component(folder "${source}" DIRECTORY)
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" target "${line}")
    # A bare name is beside the file; a moc file is the file's own.
    if(target MATCHES "\\.moc$" OR target MATCHES "^moc_")
      continue()
    endif()
    if(EXISTS "${SOURCE_DIR}/src/${folder}/${target}")
      set(target "${folder}/${target}")
    endif()
    if(NOT EXISTS "${SOURCE_DIR}/src/${target}")
      string(APPEND crossings "\n  src/${source}: includes \"${target}\", which is no file of src/")
      continue()
    endif()
    string(REGEX REPLACE "\\.(h|cpp)$" "" target_stem "${target}")
    floor_of("${target_stem}" to)
    if(to GREATER from)
      list(GET floors ${from} from_name)
      list(GET floors ${to} to_name)
      string(APPEND crossings "\n  src/${source} (${from_name}) includes ${target} (${to_name}), a floor above")
    endif()
  endforeach()
endforeach()

if(crossings)
  message(FATAL_ERROR "Includes out of the floors' order:${crossings}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files, every include on its own floor or below")
