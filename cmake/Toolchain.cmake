# How everything is compiled and linked, and where it goes.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Line tables are kept in every build: a crash dump is read with addr2line.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_QUICK "-O1 -g1")

add_compile_options(-Wall -Wextra -Werror $<$<COMPILE_LANGUAGE:CXX>:-Wsuggest-override>
                    -fPIC -fno-semantic-interposition -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside std::string and std::vector.
    add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-maybe-uninitialized)
endif()

set(VORSK_SANITIZERS "" CACHE STRING "The list for -fsanitize, or empty")
if(VORSK_SANITIZERS)
    add_compile_options(-fsanitize=${VORSK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VORSK_SANITIZERS})
endif()

find_program(VORSK_CCACHE ccache)
if(VORSK_CCACHE)
    # These settings let the cache work with precompiled headers and across checkouts.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${VORSK_CCACHE})
endif()

find_program(VORSK_MOLD mold)
if(VORSK_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# The program finds its plug-ins in the "Analyzers" folder beside it, and so do the tests and the benchmarks.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(VORSK_ANALYZER_DIRECTORY ${PROJECT_BINARY_DIR}/bin/Analyzers)
file(MAKE_DIRECTORY ${VORSK_ANALYZER_DIRECTORY})
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
