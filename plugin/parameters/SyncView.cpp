/*
 * Holds pointers to the two sync switches, the manual tempo and the host-sync flag; attach
 * publishes them and detach clears them. Readers load each pointer once and check it for null
 * before use, so a query that overlaps detach still gets an answer.
 */
#include "plugin/parameters/SyncView.h"

void SyncView::attach (const std::atomic<float>& syncA, const std::atomic<float>& syncB,
                       const std::atomic<float>& manualBpm, const std::atomic<bool>& hostSync) noexcept
{
    syncs[0].store (&syncA);
    syncs[1].store (&syncB);
    manual.store (&manualBpm);
    sync.store (&hostSync);
}

void SyncView::detach() noexcept
{
    syncs[0].store (nullptr);
    syncs[1].store (nullptr);
    manual.store (nullptr);
    sync.store (nullptr);
}

bool SyncView::isSynced (int space) const noexcept
{
    // Any other space reads as not synced rather than indexing past the two-element array.
    if (space != 0 && space != 1)
        return false;

    const auto* raw = syncs[space].load();
    return raw != nullptr && raw->load (std::memory_order_relaxed) > 0.5f;
}

double SyncView::tempo() const noexcept
{
    const auto* hostSync = sync.load();
    const auto host = hostBpm.load (std::memory_order_relaxed);

    // A host tempo of 1 BPM or less, including the 0 stored when the host reported none, falls
    // through to the manual tempo.
    if (hostSync != nullptr && hostSync->load (std::memory_order_relaxed) && host > 1.0)
        return host;

    const auto* manualBpm = manual.load();
    return manualBpm != nullptr ? static_cast<double> (manualBpm->load (std::memory_order_relaxed)) : 120.0;
}
