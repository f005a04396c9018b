/*
 * Drives a block from a repeating timer, which looks up the link on each tick and skips the call
 * while it is paused.
 */
#include "compositing/LYDisplayLink.h"

#include "compositing/LYMediaTime.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"

LYDisplayLink::LYDisplayLink(Block block) : block_(std::move(block)) {}

LYDisplayLink::~LYDisplayLink()
{
    if (timer_)
        timer_->invalidate();
}

std::shared_ptr<LYDisplayLink> LYDisplayLink::displayLinkWithBlock(Block block)
{
    return std::make_shared<LYDisplayLink>(std::move(block));
}

void LYDisplayLink::addToRunLoopForMode(const std::shared_ptr<FNRunLoop>& runLoop, const std::string& mode)
{
    if (!runLoop || timer_ || !block_)
        return;
    // A strong reference here would make a cycle: the link owns the timer, and the timer its
    // block.
    std::weak_ptr<LYDisplayLink> weakSelf = std::static_pointer_cast<LYDisplayLink>(shared_from_this());
    timer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(kFrameDuration, true, [weakSelf](FNTimer&) {
        auto self = weakSelf.lock();
        if (!self || self->paused_ || !self->block_)
            return;
        // With an interval of 3, two ticks return here and the third calls. Paused ticks are not
        // counted.
        if (++self->framesSinceCall_ < self->frameInterval_)
            return;
        self->framesSinceCall_ = 0;
        self->timestamp_ = LYCurrentMediaTime();
        // The block may invalidate the link, which clears block_, so a copy is what runs.
        auto block = self->block_;
        block(*self);
    });
    runLoop->addTimerForMode(timer_, mode);
}

void LYDisplayLink::invalidate()
{
    block_ = nullptr;
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
}
