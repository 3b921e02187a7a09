# zedovude_public_headers(TARGET): the headers of the current folder become
# reachable as "<folder>/<name>.hpp" (the folder taken from the repository
# root, e.g. "logo/packets.hpp") for TARGET and for whatever links it, and for
# nothing else. Each target gets its own include folder in the build tree
# holding one link to its source folder, so a target that does not link, say,
# the window library cannot include "app/QLMain.hpp": the build fails.
function(zedovude_public_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(stage ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${stage}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")  # headers alone
    target_include_directories(${target} INTERFACE ${stage})
  else()
    target_include_directories(${target} PUBLIC ${stage})
  endif()
endfunction()
