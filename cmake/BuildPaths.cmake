# Paths into this clone and its build folder, as a program reads them at run time. They live in one
# source the build writes per program, never on a compile line: a clone in another folder then
# compiles every other source to the same command, and the compiler cache serves it.
#   lumbra_build_paths(target name value [name value ...])
# defines `const char* const lumbra::buildPaths::<name>` for each pair (declared in
# tests/support/BuildPaths.h); a value may hold generator expressions.
function(lumbra_build_paths target)
    set(pairs ${ARGN})
    set(definitions "")
    while(pairs)
        list(POP_FRONT pairs name value)
        string(APPEND definitions "extern const char* const ${name} = \"${value}\";\n")
    endwhile()
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}-build-paths.cpp")
    file(GENERATE OUTPUT "${source}"
        CONTENT "// Written by the build: where this clone and its build folder keep what ${target} reads.\nnamespace lumbra::buildPaths\n{\n${definitions}}\n")
    target_sources(${target} PRIVATE "${source}")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
