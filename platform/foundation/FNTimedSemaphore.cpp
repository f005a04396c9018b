#include "foundation/FNTimedSemaphore.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"

std::shared_ptr<FNTimedSemaphore> FNTimedSemaphore::make()
{
    return std::shared_ptr<FNTimedSemaphore>(new FNTimedSemaphore());
}

void FNTimedSemaphore::signal()
{
    {
        std::lock_guard lock(mutex_);
        if (!waiter_) {
            ++count_;
            return;
        }
    }
    finish(true);
}

void FNTimedSemaphore::finish(bool signalled)
{
    Handler handler;
    std::shared_ptr<FNCancellable> timeout;
    {
        std::lock_guard lock(mutex_);
        handler.swap(waiter_);
        timeout.swap(timeout_);
    }
    if (!handler)
        return;
    if (timeout)
        timeout->cancel();
    FNQueue::main()->async([handler = std::move(handler), signalled] { handler(signalled); });
}

void FNTimedSemaphore::waitOnMainQueue(double timeoutSeconds, Handler handler)
{
    if (!handler)
        return;
    {
        std::lock_guard lock(mutex_);
        if (waiter_) {
            FNQueue::main()->async([handler = std::move(handler)] { handler(false); });
            return;
        }
        if (count_ > 0) {
            --count_;
            FNQueue::main()->async([handler = std::move(handler)] { handler(true); });
            return;
        }
        waiter_ = std::move(handler);
    }
    // A pending wait keeps the semaphore, so the waiter hears even when no one else holds it.
    auto self = std::static_pointer_cast<FNTimedSemaphore>(shared_from_this());
    auto timeout = FNQueue::main()->asyncAfter(timeoutSeconds, [self] { self->finish(false); });
    std::lock_guard lock(mutex_);
    if (waiter_)
        timeout_ = timeout;
    else
        timeout->cancel();
}
