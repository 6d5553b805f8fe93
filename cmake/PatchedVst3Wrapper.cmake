# The VST3 module and the LV2 bundle are built from a copy of Debian's juce_audio_plugin_client with
# small patches to JUCE 7.0.5's wrappers applied in order; every other line is as Debian ships it.
# - state bounds: the wrapper trusts the private-data size stored at the end of a saved state, so a
#   damaged project makes it read outside the block and crash the host.
# - stepped values: the controller keeps and reports whatever value a host sent a switch or a
#   choice, a value between the steps the parameter never takes.
# - LV2 control ports: the LV2 wrapper publishes every parameter as a control input port (JUCE's own
#   patch parameters reach only hosts that speak LV2 patch messages), names a real maintainer e-mail,
#   and refuses stored state text whose length prefix the text cannot hold.
# - LV2 presets and description: the manifest lists the factory bank as LV2 presets
#   (lv2FactoryPresetsTtl, in the plug-in's own sources) in place of JUCE's one "Default" program,
#   with the state property they use defined; the plug-in is typed a doap:Project (it has a
#   maintainer and a release), and the UI lists ui:noUserResize only as a feature and
#   opts:interface only as extension data, so sord_validate finds nothing to report.
# - Linux message thread: the wrappers' message thread, stopped when the last instance that shares
#   it goes, no longer marks JUCE's message manager as quitting. A host that makes an instance on
#   one thread while it frees the last one on another kept that message manager alive, quitting:
#   every message to the new instance's message thread was refused, and the next instance hung
#   waiting for the message-thread lock.
# - Latency copies: the LV2 port (written by run()) and the VST3 component's getLatencySamples
#   read a copy the wrapper keeps atomically (updated on each latency change, and when preparing or
#   created), not the processor's plain count, which the plug-in's message thread writes while the
#   audio thread or a host thread reads it.
# - Plug-in type once: the global naming the wrapper type is set once, not by every instance made
#   (hosts make instances on several threads at once).
# - Release port order: the LV2 ports of the first release keep their indices in every later one
#   (the parameters and audio inputs added since come after all of them), an input bus after the
#   main one is marked lv2:isSideChain, and an optional input left unconnected is silence.
# - Release parameter order: the VST3 controller lists the first release's parameters and the
#   wrapper's bypass where that release listed them, the parameters added since after them.
# - LV2 logarithmic ports: a parameter on a logarithmic scale (a frequency) takes a port's value
#   through its own range, not a straight line between the port's ends, and its port says
#   pprop:logarithmic so hosts draw it so.
set(LUMBRA_WRAPPER_PATCHES
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-vst3-state-bounds.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-vst3-stepped-values.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-lv2-control-ports.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-lv2-presets-and-description.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-linux-message-thread.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-lv2-latency-port.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-plugin-type-once.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-vst3-latency-copy.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-lv2-release-port-order.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-vst3-release-parameter-order.patch"
    "${CMAKE_SOURCE_DIR}/cmake/patches/juce-lv2-logarithmic-ports.patch")
set(LUMBRA_PATCHED_CLIENT "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client")

include(PatchedClientCopy)
lumbra_patch_client_copy("${JUCE_MODULES_DIR}" "${CMAKE_BINARY_DIR}/juce-patched" lumbra_pristine_client_files
                         ${LUMBRA_WRAPPER_PATCHES})
# An upgrade of JUCE in place (a changed pristine file or version header) reconfigures the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lumbra_pristine_client_files})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMBRA_WRAPPER_PATCHES})
# Each format target compiles its wrapper from the patched copy.
foreach(format IN ITEMS VST3 LV2)
    set_property(TARGET juce_audio_plugin_client_${format} PROPERTY
        INTERFACE_SOURCES "${LUMBRA_PATCHED_CLIENT}/juce_audio_plugin_client_${format}.cpp")
endforeach()
