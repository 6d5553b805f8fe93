# Nearly every source of the project includes JUCE's module headers: some 230 000 lines once
# preprocessed, most of each file's compile time. The targets with many sources parse them once
# per build, into a precompiled header, and every source starts from it.
# Clang names its precompiled header by absolute paths behind -Xclang on every compile line, which
# ccache cannot make relative to the clone: no compile of a Clang tree (the fuzzers') that starts
# from one is ever served to another clone. The cache wins more there without them.
set(lumbra_precompile_by_default ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(lumbra_precompile_by_default OFF)
endif()
option(LUMBRA_PRECOMPILE_HEADERS "Precompile JUCE's (and GoogleTest's) headers for the project's sources"
       ${lumbra_precompile_by_default})

# JUCE's own module sources refuse to compile after any other header, so they never take it.
function(lumbra_keep_juce_sources_unprecompiled)
    get_property(juce_modules GLOBAL PROPERTY _juce_module_names)
    foreach(module IN LISTS juce_modules ITEMS juce_audio_plugin_client_utils)
        get_target_property(module_sources ${module} INTERFACE_SOURCES)
        if(module_sources)
            set_source_files_properties(${module_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# lumbra_precompile_headers(target header...): each header as an #include argument, e.g.
# <juce_dsp/juce_dsp.h>.
function(lumbra_precompile_headers target)
    if(LUMBRA_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()
