# Cross-building for 64-bit Windows with Debian's mingw-w64, the posix-threads flavour of its
# compilers (std::thread needs it). Used by scripts/windows for the game and by cmake/deps.sh for
# the libraries under it; FRONTLINE_WINDOWS_PREFIX names the libraries' install folder, where
# find_package, find_library and pkg-config look besides the toolchain's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(FRONTLINE_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${FRONTLINE_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The try_compile projects of the libraries' checks see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FRONTLINE_WINDOWS_PREFIX)

# Everything links statically, the C and C++ runtimes and winpthreads included, so a program
# needs no DLL beside it but Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
