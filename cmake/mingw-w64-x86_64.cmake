# Cross build for 64-bit Windows with Debian's MinGW-w64. The posix thread
# model gives the standard library its threads and mutexes; the runtime is
# linked statically, so the programs need no MinGW DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAMBER_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAMBER_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAMBER_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAMBER_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAMBER_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
