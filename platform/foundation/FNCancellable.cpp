/*
 * Lets the first of several racing cancel() calls take the action out and run it with the mutex
 * released.
 */
#include "foundation/FNCancellable.h"

FNCancellable::FNCancellable(std::function<void()> cancelAction) : cancelAction_(std::move(cancelAction)) {}

void FNCancellable::cancel()
{
    if (cancelled_.exchange(true))
        return;
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        action.swap(cancelAction_);
    }
    if (action)
        action();
}
