# Cross-building soundmenu.exe for 64-bit Windows with Debian's MinGW-w64
# (the posix thread model, which std::thread and std::mutex need), and
# running what ctest starts under wine.
#   cmake -S . -B build/windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every runtime library linked in: a missing DLL under wine ends the
# program with status 53 and no word, and a user's machine has none of them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Windows 10's console: pseudo consoles and the virtual terminal modes are
# declared from this version on.
add_compile_definitions(_WIN32_WINNT=0x0A00 NTDDI_VERSION=0x0A000006 UNICODE _UNICODE)

# ctest runs each test program through tools/wine-run.sh, which keeps the
# build tree's own wine prefix and server.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
