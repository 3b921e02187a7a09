# zedovude_quick_start(target): links the C++ runtime into a program that is
# started once for every picture converted (the command-line tool, the JPEG
# decoder), which spares the dynamic loader about a millisecond a start. The
# Qt programs keep the shared runtime Qt itself uses; the sanitizer builds
# keep it too, for their runtime's sake.
function(zedovude_quick_start target)
  if(NOT ZEDOVUDE_SANITIZE AND NOT ZEDOVUDE_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
