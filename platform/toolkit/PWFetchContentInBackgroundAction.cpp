/*
 * Passes the application's answer to the handler at most once, the mutex settling which of several
 * threads comes first.
 */
#include "toolkit/PWFetchContentInBackgroundAction.h"

#include "foundation/FNFormat.h"

std::string PWFetchContentInBackgroundActionResponse::description() const
{
    return FNFormat("<%@: %p; result = %d>", className(), static_cast<const void*>(this), result_);
}

void PWFetchContentInBackgroundAction::sendResponse(const std::shared_ptr<FNObject>& response)
{
    ResponseHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (responded_)
            return;
        responded_ = true;
        handler = std::move(handler_);
    }
    // Called after the lock is released, so a handler that asks hasResponded() does not deadlock.
    if (handler)
        handler(response);
}

bool PWFetchContentInBackgroundAction::hasResponded() const
{
    std::lock_guard lock(mutex_);
    return responded_;
}
