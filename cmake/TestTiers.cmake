# Two tiers of tests. The fast tier, ctest label "fast" (`make check`), holds
# the tests that need no window and wait for nothing long, so that a change
# can be checked in well under a minute; `make test` runs every test.

# Every test starts with COM 1 .. COM 4 standing for devices that cannot
# exist, so a test that sends without a phone of its own fails at the open
# and never reaches this machine's serial ports (a built-in UART may be the
# kernel's console). A test that wants a port sets its own. The folder of
# adapters a production line watches by default is none either: a test
# that watches one makes its own.
set(ZEDOVUDE_TEST_PORTS
  "ZEDOVUDE_COM1=/nonexistent/zedovude-test/com1"
  "ZEDOVUDE_COM2=/nonexistent/zedovude-test/com2"
  "ZEDOVUDE_COM3=/nonexistent/zedovude-test/com3"
  "ZEDOVUDE_COM4=/nonexistent/zedovude-test/com4"
  "ZEDOVUDE_WATCH_DIR=/nonexistent/zedovude-test/adapters")

# zedovude_discover_gtests(target [FAST [EXCEPT pattern...]]
#                          [LABELS label...] [TIMEOUT seconds])
#
# gtest_discover_tests for a GoogleTest program. FAST puts its tests in the
# fast tier, but for those matching an EXCEPT pattern (--gtest_filter
# patterns, e.g. "Send.*"): the ones that wait on purpose for time limits,
# line-speed searches or slow phones. LABELS go to every test of the program.
function(zedovude_discover_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "FAST" "TIMEOUT" "EXCEPT;LABELS")
  if(arg_UNPARSED_ARGUMENTS OR (arg_EXCEPT AND NOT arg_FAST))
    message(FATAL_ERROR "zedovude_discover_gtests(${target}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(properties "")
  if(arg_TIMEOUT)
    set(properties PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  set(fast_labels ${arg_LABELS})
  if(arg_FAST)
    list(APPEND fast_labels fast)
  endif()

  if(arg_EXCEPT)
    list(JOIN arg_EXCEPT ":" slow)
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${properties}
      TEST_FILTER "-${slow}" TEST_LIST ${target}_fast_tests)
    _zedovude_discovered_properties(${target}_fast_tests ${fast_labels})
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${properties}
      TEST_FILTER "${slow}" TEST_LIST ${target}_slow_tests)
    _zedovude_discovered_properties(${target}_slow_tests ${arg_LABELS})
  else()
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${properties}
      TEST_LIST ${target}_tests)
    _zedovude_discovered_properties(${target}_tests ${fast_labels})
  endif()
endfunction()

# The discovered tests are known only to ctest (once the program is built),
# as the list in the TEST_LIST variable: a script run after gtest's own sets
# their labels, all of them at once since a property takes one list.
# The safe ports for every discovered test, and its labels when it has any.
function(_zedovude_discovered_properties list_variable)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${list_variable}_properties.cmake")
  set(labels "")
  if(ARGN)
    set(labels " LABELS [==[${ARGN}]==]")
  endif()
  file(WRITE "${script}" "if(${list_variable})
  set_tests_properties(\${${list_variable}} PROPERTIES ENVIRONMENT [==[${ZEDOVUDE_TEST_PORTS}]==]${labels})
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
