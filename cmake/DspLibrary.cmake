# The strip's sound as a library of its own, `lumbra_dsp`: the chain, its stages and their kernels.
# It is compiled against JUCE's headers with the plug-in's own settings (the same objects, so the
# same sound), and its objects join the plug-in's library, where the JUCE modules are compiled once.
# Its include root holds dsp/ alone: an include of plugin/, editor/ or ui/ from dsp/ fails to build
# (tests/layout/DspIncludes.cmake checks the headers no .cpp reaches, and the JUCE modules dsp/ may use).
file(GLOB_RECURSE LUMBRA_DSP_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/dsp/*.cpp")
add_library(lumbra_dsp OBJECT ${LUMBRA_DSP_SOURCES})
lumbra_enable_warnings(${LUMBRA_DSP_SOURCES})

set(LUMBRA_DSP_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/dsp-include-root")
file(MAKE_DIRECTORY "${LUMBRA_DSP_INCLUDE_ROOT}")
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/dsp" "${LUMBRA_DSP_INCLUDE_ROOT}/dsp" SYMBOLIC)

# The plug-in's include folders without the project's root.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" lumbra_source_dir_pattern "${CMAKE_SOURCE_DIR}")
target_include_directories(lumbra_dsp PRIVATE "${LUMBRA_DSP_INCLUDE_ROOT}"
    "$<FILTER:$<TARGET_PROPERTY:VelbriLabsLumbra,INCLUDE_DIRECTORIES>,EXCLUDE,^${lumbra_source_dir_pattern}/?$>")
target_compile_definitions(lumbra_dsp PRIVATE $<TARGET_PROPERTY:VelbriLabsLumbra,COMPILE_DEFINITIONS>)
# Its vectors are xsimd's (header-only, Debian's libxsimd-dev), behind dsp/simd/.
find_package(xsimd CONFIG REQUIRED)
target_link_libraries(lumbra_dsp PRIVATE juce::juce_recommended_config_flags xsimd)
set_target_properties(lumbra_dsp PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    CXX_VISIBILITY_PRESET hidden)

lumbra_precompile_headers(lumbra_dsp <juce_dsp/juce_dsp.h>)

target_sources(VelbriLabsLumbra PRIVATE $<TARGET_OBJECTS:lumbra_dsp>)

# The kernels' other vector paths (dsp/simd/Paths.h): dsp/simd/PathKernels.cpp compiled once more
# per path, with that path's instruction set for this file alone; the library chooses at run time.
# Each path's arithmetic is that of the path every processor has, so no multiply-add is fused.
function(lumbra_add_simd_path name definition)
    set(target lumbra_dsp_${name})
    add_library(${target} OBJECT "${CMAKE_SOURCE_DIR}/dsp/simd/PathKernels.cpp")
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:lumbra_dsp,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:lumbra_dsp,COMPILE_DEFINITIONS> ${definition})
    target_compile_options(${target} PRIVATE ${ARGN} -ffp-contract=off)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags xsimd)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        CXX_VISIBILITY_PRESET hidden)
    target_sources(VelbriLabsLumbra PRIVATE $<TARGET_OBJECTS:${target}>)
    set_property(GLOBAL APPEND PROPERTY LUMBRA_SIMD_PATH_OBJECTS $<TARGET_OBJECTS:${target}>)
endfunction()

lumbra_add_simd_path(scalar LUMBRA_SIMD_PATH_SCALAR)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    # GCC's generic tuning splits every unaligned 256-bit load and store in two halves, a shuffle
    # each, for processors older than any with AVX2; the lines' runs are rarely aligned. GCC 12 also
    # warns of its own placeholder for an undefined AVX-512 register (_mm512_undefined_ps). Clang
    # (the fuzzers' build) does neither, and knows neither option.
    set(lumbra_gcc_avx_options "")
    set(lumbra_gcc_avx512_options "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(lumbra_gcc_avx_options -mno-avx256-split-unaligned-load -mno-avx256-split-unaligned-store)
        set(lumbra_gcc_avx512_options -Wno-maybe-uninitialized)
    endif()
    lumbra_add_simd_path(avx2 LUMBRA_SIMD_PATH_AVX2 -mavx2 -mfma ${lumbra_gcc_avx_options})
    lumbra_add_simd_path(avx512 LUMBRA_SIMD_PATH_AVX512 -mavx512f -mavx2 -mfma ${lumbra_gcc_avx_options}
                         ${lumbra_gcc_avx512_options})
endif()
