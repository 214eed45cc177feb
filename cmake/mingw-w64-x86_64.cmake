# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64),
# tests run through Wine (wine64):
#
#   cmake -S . -B build-win -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DKB_BUILD_APP=OFF -DKB_BUILD_BENCH=OFF -DKB_GTEST_SOURCE=/usr/src/googletest
#
# The posix threading variant of the compiler is the one whose libstdc++ has
# std::thread and std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KB_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${KB_MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KB_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KB_MINGW_PREFIX}-windres)
find_program(CMAKE_AR NAMES ${KB_MINGW_PREFIX}-gcc-ar-posix ${KB_MINGW_PREFIX}-ar)
find_program(CMAKE_RANLIB NAMES ${KB_MINGW_PREFIX}-gcc-ranlib-posix ${KB_MINGW_PREFIX}-ranlib)

set(CMAKE_FIND_ROOT_PATH /usr/${KB_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in: the executables run under Wine
# (or on a Windows machine) without copying the compiler's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package installs the loader outside PATH; the `wine`
# package adds the launcher /usr/bin/wine.
find_program(KB_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KB_WINE)
  # ctest (and every other use of the emulator) runs the tests in a prefix of
  # the build's own, quietly; a start that Wine ends before the program's
  # main is tried once more (scripts/wine-emulator.sh).
  set(CMAKE_CROSSCOMPILING_EMULATOR
      /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
      /bin/bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-emulator.sh ${KB_WINE})
endif()
