# A compiler cache makes a second build tree (another build type, a sanitizer stage, a
# fresh clone elsewhere) nearly free: paths inside the checkout are hashed relative to
# it. The framework stamps its compilation date into one file; that stamp is not worth
# a cache miss.
option(BRASKO_CCACHE "Compile through ccache when it is installed" ON)
find_program(BRASKO_CCACHE_PROGRAM ccache)
if(BRASKO_CCACHE AND BRASKO_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(BRASKO_CCACHE_COMMAND env CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
                              ${BRASKO_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${BRASKO_CCACHE_COMMAND})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${BRASKO_CCACHE_COMMAND})
endif()
