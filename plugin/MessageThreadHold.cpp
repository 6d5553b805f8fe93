#include "plugin/MessageThreadHold.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

void MessageThreadHold::hold()
{
    // JUCE reads its message thread's id unguarded, and an open LV2 window's idle calls set it again
    // and again from the host's UI thread: only ever to that thread's own id, never this thread's,
    // so the answer here cannot change with the read (ThreadSanitizer's report is suppressed).
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (lock.has_value() || messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager())
        return;

    lock.emplace();

    // The lock's own wait has no time limit; a watchdog ends it after `longestWait`.
    std::mutex mutex;
    std::condition_variable answered;
    bool finished = false;
    std::thread watchdog;
    try
    {
        watchdog = std::thread ([&]
        {
            std::unique_lock<std::mutex> guard (mutex);
            if (! answered.wait_for (guard, longestWait, [&] { return finished; }))
                lock->abort();
        });
    }
    catch (const std::system_error&)
    {
        lock.reset(); // no thread to spare: better unheld than a wait without end
        return;
    }

    gained = lock->tryEnter();

    {
        const std::lock_guard<std::mutex> guard (mutex);
        finished = true;
    }
    answered.notify_one();
    watchdog.join();
}

void MessageThreadHold::letGo() noexcept
{
    lock.reset(); // lets the message thread go on, where it was held
    gained = false;
}
