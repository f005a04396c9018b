/*
 * Keeps a list of blocks under a mutex and runs them one at a time in main, checking for
 * cancellation between them.
 */
#include "core/HTCancelableBlockOperation.h"

#include "foundation/FNInvalidArgumentException.h"

void HTCancelableBlockOperation::addBlock(std::function<void()> block)
{
    if (isExecuting() || isFinished())
        throw FNInvalidArgumentException("Block added after operation started or finished.");
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
}

std::size_t HTCancelableBlockOperation::blockCount() const
{
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

void HTCancelableBlockOperation::main()
{
    if (isCancelled())
        return;
    for (std::size_t i = 0; i < blockCount(); ++i) {
        std::function<void()> block;
        {
            // The block is copied under the lock but called outside it, so a block may itself call
            // blockCount without deadlocking on the mutex.
            std::lock_guard lock(mutex_);
            block = blocks_[i];
        }
        // An empty function counts as a block but is skipped, as calling it would throw.
        if (block)
            block();
        if (isCancelled())
            break;
    }
}
