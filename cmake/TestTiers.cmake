# Two tiers of tests. The fast tier, ctest label "fast" (`make check`), holds
# the tests that need no window and wait for nothing long, so that a change
# can be checked in well under a minute; `make test` runs every test.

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
    _zedovude_label_discovered(${target}_fast_tests ${fast_labels})
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${properties}
      TEST_FILTER "${slow}" TEST_LIST ${target}_slow_tests)
    _zedovude_label_discovered(${target}_slow_tests ${arg_LABELS})
  else()
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 ${properties}
      TEST_LIST ${target}_tests)
    _zedovude_label_discovered(${target}_tests ${fast_labels})
  endif()
endfunction()

# The discovered tests are known only to ctest (once the program is built),
# as the list in the TEST_LIST variable: a script run after gtest's own sets
# their labels, all of them at once since a property takes one list.
function(_zedovude_label_discovered list_variable)
  if(NOT ARGN)
    return()
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${list_variable}_labels.cmake")
  file(WRITE "${script}" "if(${list_variable})
  set_tests_properties(\${${list_variable}} PROPERTIES LABELS [==[${ARGN}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
