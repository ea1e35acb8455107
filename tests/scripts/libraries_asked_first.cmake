# cmake -DREADELF=... -DPROGRAM=... -DFIRST="a;b" -P libraries_asked_first.cmake
# Fails unless the program asks the loader for FIRST before any other library,
# in that order: the loader looks each symbol up in the order the libraries
# were asked for, and nearly every lookup at start ends in one of these.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" lines "${dynamic}")
if(failed OR NOT lines)
  message(FATAL_ERROR "cannot read the libraries of ${PROGRAM}")
endif()
set(needed)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".*\\[(.*)\\].*" "\\1" name "${line}")
  list(APPEND needed "${name}")
endforeach()
list(LENGTH FIRST count)
list(LENGTH needed available)
if(available LESS count)
  message(FATAL_ERROR "${PROGRAM} asks for ${needed} only")
endif()
list(SUBLIST needed 0 ${count} head)
if(NOT "${head}" STREQUAL "${FIRST}")
  message(FATAL_ERROR "${PROGRAM} asks first for ${head}, not ${FIRST}")
endif()
