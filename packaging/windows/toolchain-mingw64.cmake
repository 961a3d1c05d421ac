# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (GCC, posix threads).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=packaging/windows/toolchain-mingw64.cmake \
#         -DBRASKO_WINDOWS_DEPS=<prefix of the cross-built libpng, libjpeg and GoogleTest> \
#         -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5
#
# scripts/windows.sh builds that prefix and passes all three.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRASKO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${BRASKO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRASKO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER  ${BRASKO_MINGW}-windres)
set(CMAKE_STRIP        ${BRASKO_MINGW}-strip CACHE FILEPATH "strip for Windows binaries")

# The libraries Debian does not ship for MinGW live in a prefix of their own; the
# try-compile projects CMake runs while configuring need to see it too.
set(BRASKO_WINDOWS_DEPS "" CACHE PATH "Prefix of the cross-built libpng, libjpeg and GoogleTest")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRASKO_WINDOWS_DEPS)

# Programs (juceaide, makensis) come from the build machine; libraries, headers and
# CMake packages only from the MinGW sysroot and that prefix, so nothing built for
# Linux can slip into a Windows binary. JUCE is found through JUCE_DIR, which bypasses
# the roots.
set(CMAKE_FIND_ROOT_PATH /usr/${BRASKO_MINGW} ${BRASKO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A static runtime: the binaries must not need MinGW's DLLs on the user's machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

# The cross compiler does not search /usr/include: the prefix's include folder holds
# the libraries above and the header-only xsimd.
if(BRASKO_WINDOWS_DEPS)
    set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES   ${BRASKO_WINDOWS_DEPS}/include)
    set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${BRASKO_WINDOWS_DEPS}/include)
endif()
