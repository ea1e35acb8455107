# cmake -DREADELF=... -DPROGRAM=... -DSONAMES="a;b" -P opened_on_first_use.cmake
# Fails when the program asks the loader for one of SONAMES at start: those
# libraries are opened when first used, and each one mapped before main delays
# the first screen.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "\\(NEEDED\\)")
  message(FATAL_ERROR "cannot read the libraries of ${PROGRAM}")
endif()
foreach(soname IN LISTS SONAMES)
  string(FIND "${dynamic}" "[${soname}]" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} loads ${soname} at start")
  endif()
endforeach()
