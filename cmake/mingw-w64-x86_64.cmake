# Cross-compiling for 64-bit Windows with Debian's MinGW-w64: the -posix
# compilers (std::thread and std::mutex do not compile with the win32 thread
# model), windres for resources, and find roots limited to MinGW's own tree,
# so that no Linux library is ever picked up. Qt for MinGW is built with this
# file too (scripts/build-qt-windows, which keeps one build per version of
# it); the project adds that Qt, the host's moc, rcc and uic and the Wine
# runner in cmake/WindowsCross.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
