# The Windows build, cross-compiled with MinGW-w64 (cmake/mingw-w64-x86_64.cmake)
# and tested under Wine. GoogleTest is built from the source Debian ships,
# since no MinGW build of it is packaged. Every program ctest or GoogleTest's
# discovery starts runs through the serial-safe Wine runner
# (scripts/wine-run), given the folders of the DLLs it needs: the compiler's
# C++ runtime and Qt's.
if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_CXX_COMPILER MATCHES "mingw32")
  message(FATAL_ERROR "The Windows build is cross-compiled: configure with "
                      "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake (make windows)")
endif()

# Qt for MinGW (scripts/build-qt-windows prints where), found beside MinGW's
# own tree; its build tools are the host's, of the same version.
set(ZEDOVUDE_QT_MINGW_PREFIX "" CACHE PATH "Qt built for MinGW-w64 (scripts/build-qt-windows --print-prefix)")
if(ZEDOVUDE_QT_MINGW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZEDOVUDE_QT_MINGW_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${ZEDOVUDE_QT_MINGW_PREFIX}")
endif()
set(QT_HOST_PATH /usr CACHE PATH "Where the host's Qt tools are")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The host Qt's CMake packages")

set(ZEDOVUDE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for Windows")
if(NOT EXISTS ${ZEDOVUDE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's source is missing at ${ZEDOVUDE_GOOGLETEST_SOURCE} (scripts/install-windows-deps)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${ZEDOVUDE_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its own warnings are not ours to fix.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()

# The DLLs the programs load: the compiler's runtime, Qt's.
set(ZEDOVUDE_WINDOWS_DLL_DIRS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  get_filename_component(dir "${path}" DIRECTORY)
  get_filename_component(dir "${dir}" REALPATH)
  list(APPEND ZEDOVUDE_WINDOWS_DLL_DIRS "${dir}")
endforeach()
if(ZEDOVUDE_QT_MINGW_PREFIX)
  list(APPEND ZEDOVUDE_WINDOWS_DLL_DIRS "${ZEDOVUDE_QT_MINGW_PREFIX}/bin")
endif()
list(REMOVE_DUPLICATES ZEDOVUDE_WINDOWS_DLL_DIRS)
set(emulator "${PROJECT_SOURCE_DIR}/scripts/wine-run")
foreach(dir IN LISTS ZEDOVUDE_WINDOWS_DLL_DIRS)
  list(APPEND emulator --path "${dir}")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR "${emulator}")
