# mingw-w64 i686: the 32-bit release build, run under 32-bit Wine that qemu-user emulates.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HALVEX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine32-run)
