# xsimd, the engine's vector kernels' library (header only: nothing of it is linked or
# shipped).
if(CMAKE_CROSSCOMPILING)
    # The package's CMake files describe the build machine's /usr/include; the cross
    # build's prefix carries the headers themselves (scripts/windows.sh).
    find_path(BRASKO_XSIMD_INCLUDE xsimd/xsimd.hpp REQUIRED)
    add_library(xsimd INTERFACE IMPORTED)
    set_target_properties(xsimd PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${BRASKO_XSIMD_INCLUDE}")
else()
    # Debian's package names xtl as a link library without looking for it; the kernels
    # use none of xtl's types, so that link is dropped.
    find_package(xsimd 8 CONFIG REQUIRED)
    set_target_properties(xsimd PROPERTIES INTERFACE_LINK_LIBRARIES "")
endif()
