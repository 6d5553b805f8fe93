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

target_sources(VelbriLabsLumbra PRIVATE $<TARGET_OBJECTS:lumbra_dsp>)
