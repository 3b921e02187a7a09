# cmake -DPROGRAM=<Qt Test program> -DOUTPUT=<file> -P ListQtTestFunctions.cmake
#
# Writes the test functions PROGRAM lists with -functions, one name a line,
# for the ctests zedovude_add_qt_tests makes.
# Listing needs no screen: the program starts on the offscreen platform.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} -functions
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${result}):\n${output}${errors}")
endif()

string(REPLACE "\n" ";" lines "${output}")
set(listing "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z_0-9]*)\\(\\)$")
    string(APPEND listing "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(listing STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} -functions listed no test function:\n${output}${errors}")
endif()
file(WRITE "${OUTPUT}" "${listing}")
