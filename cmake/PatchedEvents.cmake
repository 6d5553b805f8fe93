# juce_events is built from a copy of Debian's module with two patches. One to JUCE 7.0.5's
# MessageManager::Lock: a thread taking the message-thread lock could return on the flag the
# message thread raises before it signals the lock's event, and destroy the lock while the message
# thread was still signalling it (a write into a dead stack frame). The VST3 wrapper takes this lock
# whenever a host releases the plug-in from another thread than the plug-in's message thread.
# And a second to ScopedJuceInitialiser_GUI: its count of live instances was a plain int, changed by
# every instance a host makes or frees, on whatever thread the host uses; two at once could lose a
# change, and JUCE would shut down under a live instance or never. The count now changes under a
# lock held across the first start-up and the last shut-down.
set(LUMBRA_EVENTS_PATCHES "${CMAKE_SOURCE_DIR}/cmake/patches/events/juce-events-message-lock.patch"
                          "${CMAKE_SOURCE_DIR}/cmake/patches/events/juce-events-scoped-initialiser.patch")

include(PatchedClientCopy)
lumbra_patch_module_copy("${JUCE_MODULES_DIR}" juce_events "${CMAKE_BINARY_DIR}/juce-patched" lumbra_pristine_events_files
                         ${LUMBRA_EVENTS_PATCHES})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lumbra_pristine_events_files} ${LUMBRA_EVENTS_PATCHES})
# Every target compiles juce_events from the patched copy; its headers are unchanged.
get_target_property(lumbra_events_sources juce_events INTERFACE_SOURCES)
list(TRANSFORM lumbra_events_sources REPLACE "^${JUCE_MODULES_DIR}/juce_events/" "${CMAKE_BINARY_DIR}/juce-patched/juce_events/")
set_property(TARGET juce_events PROPERTY INTERFACE_SOURCES ${lumbra_events_sources})
