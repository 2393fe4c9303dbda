# mingw-w64 i686: the 32-bit release build (built here, not run: this kernel has no 32-bit Wine).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HALVEX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
