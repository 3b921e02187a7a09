# zedovude_add_qt_tests(NAME name TARGET target [WRAPPER command...]
#                       [ENVIRONMENT var=value...] [TIMEOUT seconds])
#
# One ctest per test function of a Qt Test program, named name.function, so
# that a long window test program spreads over the parallel test slots and a
# failure names its function. ctest runs "WRAPPER program function" with the
# ENVIRONMENT and TIMEOUT given; those under tests/support/run-with-wm run
# alone.
#
# The functions are those the built program lists itself (-functions),
# written beside it after each link, so a new test function needs no change
# here. Until the program is built, ctest shows a failing name_NOT_BUILT
# test. One TARGET may be registered under several names, e.g. with another
# environment.
set(ZEDOVUDE_QT_TEST_LIST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListQtTestFunctions.cmake)

# A CMake bracket argument holding text exactly.
function(_zedovude_bracket out text)
  set(equals "=")
  while(text MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

function(zedovude_add_qt_tests)
  # ARGN, not PARSE_ARGV: "A=1;B=2" given as one argument is two variables.
  cmake_parse_arguments(arg "" "NAME;TARGET;TIMEOUT" "WRAPPER;ENVIRONMENT" ${ARGN})
  if(NOT arg_NAME OR NOT arg_TARGET OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zedovude_add_qt_tests: NAME and TARGET needed; unknown: ${arg_UNPARSED_ARGUMENTS}")
  endif()

  set(listing "${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_functions.txt")
  get_property(listed TARGET ${arg_TARGET} PROPERTY ZEDOVUDE_QT_FUNCTIONS_LISTED)
  if(NOT listed)
    add_custom_command(TARGET ${arg_TARGET} POST_BUILD
      COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${arg_TARGET}>" "-DOUTPUT=${listing}"
              -P ${ZEDOVUDE_QT_TEST_LIST_SCRIPT}
      BYPRODUCTS ${listing}
      VERBATIM)
    # A change to the listing relinks, so no listing of the old form stays.
    set_property(TARGET ${arg_TARGET} APPEND PROPERTY LINK_DEPENDS ${ZEDOVUDE_QT_TEST_LIST_SCRIPT})
    set_property(TARGET ${arg_TARGET} PROPERTY ZEDOVUDE_QT_FUNCTIONS_LISTED TRUE)
  endif()

  # What ctest runs before the function's name, each word kept whole.
  set(command "")
  foreach(word IN LISTS arg_WRAPPER ITEMS "$<TARGET_FILE:${arg_TARGET}>")
    _zedovude_bracket(word "${word}")
    string(APPEND command " ${word}")
  endforeach()
  # The test's own variables come last, so they win over the safe ports.
  _zedovude_bracket(value "${ZEDOVUDE_TEST_PORTS};${arg_ENVIRONMENT}")
  set(properties " ENVIRONMENT ${value}")
  if(arg_TIMEOUT)
    string(APPEND properties " TIMEOUT ${arg_TIMEOUT}")
  endif()
  # Under a window manager, one at a time: openbox started beside other
  # tests now and then left a new window unframed or unfocused for good
  # (never when it ran alone, however busy the processors).
  if(arg_WRAPPER MATCHES "run-with-wm")
    string(APPEND properties " RUN_SERIAL TRUE")
  endif()
  # Read by ctest: the listing is there only once the program is built.
  set(content "set(functions \"\")
if(EXISTS \"${listing}\")
  file(STRINGS \"${listing}\" functions)
endif()
if(functions)
  foreach(function IN LISTS functions)
    add_test(\"${arg_NAME}.\${function}\"${command} \"\${function}\")
")
  if(properties)
    string(APPEND content "    set_tests_properties(\"${arg_NAME}.\${function}\" PROPERTIES${properties})\n")
  endif()
  string(APPEND content "  endforeach()
else()
  add_test(${arg_NAME}_NOT_BUILT ${arg_NAME}_NOT_BUILT)
endif()
")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}_qt_tests.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
