/*
 * Runs a one-shot timer that can be re-armed or ended for good. Each start numbers its arming and
 * queues a block carrying that number, and the block acts only if its number is the latest and
 * still pending. The mutex is released before the delegate is called, so a callback may call back
 * in.
 */
#include "groundwork/GWWatchdog.h"

#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNGuardedBlock.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWWatchdogDelegate.h"
#include "groundwork/GWWatchdogProvider.h"

GWWatchdog::GWWatchdog(const std::shared_ptr<GWWatchdogProvider>& provider, std::shared_ptr<FNQueue> queue)
    : provider_(provider), queue_(std::move(queue))
{
    FN_PARAMETER_ASSERT(queue_ != nullptr);
}

GWWatchdog::~GWWatchdog()
{
    invalidate();
}

std::shared_ptr<GWWatchdogProvider> GWWatchdog::provider() const
{
    return provider_.lock();
}

std::shared_ptr<GWWatchdogDelegate> GWWatchdog::delegate() const
{
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void GWWatchdog::setDelegate(const std::shared_ptr<GWWatchdogDelegate>& delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

void GWWatchdog::start()
{
    FN_ASSERT(!weak_from_this().expired(), "a watchdog lives in a shared_ptr");
    auto provider = provider_.lock();
    if (!provider)
        return;
    // Asked before locking, so a provider that calls back into this watchdog cannot deadlock.
    const double timeout = provider->watchdogTimeout();
    std::shared_ptr<FNCancellable> previous;
    std::uint64_t start = 0;
    {
        std::lock_guard lock(mutex_);
        if (!valid_)
            return;
        previous = std::move(pendingFire_);
        // Cancelling can come too late for a block already under way, so the number decides: after
        // a second start, block 1 finds starts_ at 2 and returns.
        start = ++starts_;
        // Stored under the lock, so a block that runs at once on another thread waits until
        // pendingFire_ is set. A NaN time-out counts as 0.
        pendingFire_ = queue_->asyncAfter(timeout > 0 ? timeout : 0,
                                          FNGuardedBlock(FNWeakSelf(this), [start](GWWatchdog& self) { self.fire(start); }));
    }
    if (previous)
        previous->cancel();
    if (auto delegate = this->delegate())
        delegate->watchdogStarted(*this);
}

void GWWatchdog::fire(std::uint64_t start)
{
    {
        std::lock_guard lock(mutex_);
        // A later start or an invalidation since this arm was set wins.
        if (!valid_ || start != starts_ || !pendingFire_)
            return;
        // Cleared before the delegate hears, so isRunning is already false in its callback unless
        // another start has re-armed it.
        pendingFire_.reset();
    }
    if (auto delegate = this->delegate())
        delegate->watchdogFired(*this);
}

void GWWatchdog::invalidate()
{
    std::shared_ptr<FNCancellable> pending;
    {
        std::lock_guard lock(mutex_);
        valid_ = false;
        pending = std::move(pendingFire_);
    }
    if (pending)
        pending->cancel();
}

bool GWWatchdog::isValid() const
{
    std::lock_guard lock(mutex_);
    return valid_;
}

bool GWWatchdog::isRunning() const
{
    std::lock_guard lock(mutex_);
    return valid_ && pendingFire_ != nullptr;
}

std::string GWWatchdog::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBool(isValid(), "valid");
    builder->appendBool(isRunning(), "running");
    return builder->build();
}
