# Cross-building for 64-bit Windows on Debian with mingw-w64 (GCC, posix thread model for
# std::thread and std::mutex). The test programs run under wine.
#
#   cmake -S . -B build/windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DQUILLAN_HOST_TOOLS=build/release/tools-export.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quillan_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${quillan_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quillan_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${quillan_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${quillan_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC keeps the 64-bit Windows stack aligned to 16 bytes only, yet spills 32- and 64-byte
# vectors with aligned moves; the assembler turns those into unaligned ones, which cost
# nothing on processors with AVX and never fault.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
# Programs that run on a plain Windows with no DLL beside them: the C++ runtime linked in, and
# zlib too (FindZLIB would take the import library of zlib1.dll, which wine happens to have
# and Windows does not).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)

find_program(QUILLAN_WINE NAMES wine64 wine)
if(QUILLAN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLAN_WINE})
endif()
