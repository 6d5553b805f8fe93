#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <optional>

// Keeps the plug-in's message thread waiting between two of its messages while an object is built
// or torn down on another thread. Hosts make and free instances on threads of their own (an LV2
// host always: the plug-in's message thread is JUCE's, inside the plug-in), while that thread runs
// the instance's timers, JUCE's own among them; a timer stopped from another thread may still be
// inside its callback, reading what is being freed. Held, the message thread runs no callback.
//
// It takes JUCE's message-thread lock, so JUCE code run under it can take that lock again. It
// cannot deadlock on any way an instance is made or freed:
// - on the message thread itself, or with the lock already held, it takes nothing: no callback can
//   run on that thread meanwhile;
// - from another thread it waits for the message in progress; a message loop that has stopped for
//   good refuses the lock at once (and runs no callback);
// - a message thread that does not come round within `longestWait` (blocked, say, by a host that
//   waits for the thread freeing the instance) is not waited for any longer: a blocked thread runs
//   no callback either, and the host is not hung.
class MessageThreadHold
{
public:
    static constexpr std::chrono::milliseconds longestWait { 2000 };

    MessageThreadHold() = default;
    struct HeldFromTheStart {};
    explicit MessageThreadHold (HeldFromTheStart) { hold(); } // a base's first step: before anything else is built
    ~MessageThreadHold() { letGo(); }

    void hold();
    void letGo() noexcept;

    // Whether this object holds the message thread now (false where there was nothing to hold).
    bool holdsMessageThread() const noexcept { return lock.has_value() && gained; }

private:
    // A lock of its own for each hold: an abort left over from an earlier wait would refuse the next.
    std::optional<juce::MessageManager::Lock> lock;
    bool gained = false;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
