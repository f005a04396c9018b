#include "testrecipes/HTBlockWorkspaceQueueTestRecipe.h"

#include "foundation/FNTimer.h"
#include "stagehand/SHWorkspaceEventQueue.h"

#include <utility>

HTBlockWorkspaceQueueTestRecipe::~HTBlockWorkspaceQueueTestRecipe()
{
    if (blockTimer_)
        blockTimer_->invalidate();
    if (queueLock_)
        queueLock_->relinquish();
}

void HTBlockWorkspaceQueueTestRecipe::handleVolumeIncrease()
{
    // The new lock is held before the old one goes, so no queued event slips through between.
    auto lock = SHWorkspaceEventQueueLock::initWithReason("Test Recipe");
    if (queueLock_)
        queueLock_->relinquish();
    queueLock_ = std::move(lock);
    if (blockTimer_)
        blockTimer_->invalidate();
    std::weak_ptr<HTBlockWorkspaceQueueTestRecipe> weakSelf =
        std::static_pointer_cast<HTBlockWorkspaceQueueTestRecipe>(shared_from_this());
    blockTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kBlockDuration, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->blockTimerDidFire();
    });
}

void HTBlockWorkspaceQueueTestRecipe::handleVolumeDecrease()
{
    if (auto timer = blockTimer_)
        timer->fire();
}

void HTBlockWorkspaceQueueTestRecipe::blockTimerDidFire()
{
    if (auto lock = std::exchange(queueLock_, nullptr))
        lock->relinquish();
    if (auto timer = std::exchange(blockTimer_, nullptr))
        timer->invalidate();
}
