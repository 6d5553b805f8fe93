# LUMBRA_SANITIZE takes a comma-separated list for -fsanitize (e.g. "address,undefined" or
# "thread"); it applies to everything in the build, JUCE included, so the runtime sees all code.
set(LUMBRA_SANITIZE "" CACHE STRING "Sanitizers to build with (passed to -fsanitize)")
if(LUMBRA_SANITIZE)
    add_compile_options(-fsanitize=${LUMBRA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${LUMBRA_SANITIZE})
    # A sanitized test build runs the tests: at -O1 (the level the sanitizers' own guides use) it
    # compiles in about half the time of -O2 (JUCE's audio processors module: 209 s at -O2, 105 s
    # at -O1 with line tables only), catching the same faults. Full debug information stays: the
    # leak suppressions match frames that inlining would otherwise hide. The fuzzing build (clang)
    # keeps -O2: there -O1 bought nothing measurable, neither in build time nor in inputs per second.
    if(NOT LUMBRA_SANITIZE MATCHES "fuzzer")
        add_compile_options($<$<CONFIG:RelWithDebInfo>:-O1>)
    endif()
endif()
