# dsp/ knows nothing of the plug-in, the window or the widgets, and reaches only JUCE's core, audio
# and dsp modules: run as `cmake -DDSP_DIR=<dsp folder> -P DspIncludes.cmake`, it names every
# include that breaks this and fails. The dsp library's include root catches the same in the .cpp
# files it compiles; this also reads the headers.
cmake_minimum_required(VERSION 3.22)
file(GLOB_RECURSE dsp_files "${DSP_DIR}/*.h" "${DSP_DIR}/*.cpp")
set(allowed_juce_modules juce_core juce_audio_basics juce_dsp)
set(faults "")

foreach(file IN LISTS dsp_files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "[\"<](plugin|editor|ui|tools|bench|tests|standalone)/")
            string(APPEND faults "\n  ${file}: ${line}")
        elseif(line MATCHES "<(juce_[a-z_]+)/")
            if(NOT CMAKE_MATCH_1 IN_LIST allowed_juce_modules)
                string(APPEND faults "\n  ${file}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH dsp_files file_count)
if(file_count EQUAL 0)
    message(FATAL_ERROR "No files found in ${DSP_DIR}")
endif()
if(faults)
    message(FATAL_ERROR "dsp/ reaches beyond the sound and JUCE's audio modules:${faults}")
endif()
message(STATUS "${file_count} files in dsp/ include only dsp/ and JUCE's core, audio and dsp modules")
