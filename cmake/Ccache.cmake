# Every build folder compiles through ccache when it is installed (scripts/install-deps.sh), set up
# here so that every script and every clone gets the same settings:
# - base_dir at the clone's root and no hashed working directory: the cache's keys hold paths
#   relative to the clone, so a clone in another folder is served what an earlier one compiled;
# - pch_defines and time_macros: without them ccache declines every compile that starts from a
#   precompiled header (nearly all of the project's own), as its manual says;
# - the inode cache: each of those compiles hashes its precompiled header (190-355 MB) again unless
#   ccache may remember the hash of a file it has seen; a Release build from a warm cache took
#   198 s without it and 51 s with it.
find_program(LUMBRA_CCACHE ccache)
if(LUMBRA_CCACHE)
    set(lumbra_ccache_launcher "${CMAKE_COMMAND}" -E env
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_INODECACHE=true
        "${LUMBRA_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${lumbra_ccache_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${lumbra_ccache_launcher})
endif()
