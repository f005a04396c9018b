/*
 * Plays sync sessions and fans their status out to registered connections. playSession stores the
 * session and starts playStep, which reports, then sets a timer that calls it with one step less
 * until none remain. Wireless application syncing and restore are told apart from this, through
 * system-wide named states.
 */
#include "syncservice/SYSyncService.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "syncservice/SYConnection.h"


namespace {

// The state is set before the post, so a listener that reads it when told finds the new value.
void setNamedState(const std::string& name, std::uint64_t state)
{
    auto center = FCNotifyCenter::sharedInstance();
    center->setStateForName(name, state);
    center->post(name);
}

} // namespace

std::shared_ptr<SYSyncService> SYSyncService::sharedInstance()
{
    static FNProcessWide<SYSyncService> shared;
    return shared.get();
}

void SYSyncService::reportProgress(const FNValue& progress)
{
    for (const auto& connection : connections_.allObjects())
        FNQueue::main()->async([connection, progress] {
            // The delegate is looked up at delivery, so one cleared or destroyed since the report
            // was queued is not called.
            if (auto delegate = connection->delegate())
                delegate->connectionUpdatedProgress(*connection, progress);
        });
}

void SYSyncService::interruptConnections()
{
    for (const auto& connection : connections_.allObjects())
        FNQueue::main()->async([connection] {
            if (auto delegate = connection->delegate())
                delegate->connectionWasInterrupted(*connection);
        });
}

void SYSyncService::playSession(const SYSyncSession& session)
{
    // Without the cancel, the earlier session's steps would go on beside the new ones.
    if (timer_)
        timer_->cancel();
    session_ = session;
    if (session.syncsApplications)
        setApplicationSyncing(true);
    playStep(std::max(1, session.steps));
}

void SYSyncService::playStep(int remaining)
{
    // With 3 steps of 1.0 s, enabled reports go out at 0, 1 and 2 s and the all-false one at 3 s.
    const bool enabled = remaining > 0;
    reportProgress(FNValue::dictionary({{"Enabled", enabled},
                                        {"AutoSync", enabled && session_.automatic},
                                        {"Wireless", enabled && session_.wireless}}));
    if (!enabled) {
        timer_ = nullptr;
        if (session_.syncsApplications)
            setApplicationSyncing(false);
        return;
    }
    timer_ = FNQueue::main()->asyncAfter(session_.stepInterval, [weakSelf = weak_from_this(), remaining] {
        if (auto self = std::static_pointer_cast<SYSyncService>(weakSelf.lock()))
            self->playStep(remaining - 1);
    });
}

void SYSyncService::setApplicationSyncing(bool syncing)
{
    setNamedState(SYApplicationSyncNotifyName, syncing ? 1 : 0);
}

void SYSyncService::setRestoreState(std::uint64_t state)
{
    setNamedState(kBUManagerRestoreStateChangedNotification, state);
}
