# mingw-w64 x86_64: the build that runs under Wine on this machine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HALVEX_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
