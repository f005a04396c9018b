/*
 * Feeds requests to a serial queue and keeps that queue suspended while one of them is
 * outstanding. A plain request is wrapped as an asynchronous one that completes as soon as it
 * returns, so both kinds take the same path. The queued closure carries its own copy of the
 * condition and does not refer to this object.
 */
#include "groundwork/GWSerializedRequestQueue.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWSerialQueue.h"

GWSerializedRequestQueue::GWSerializedRequestQueue(std::shared_ptr<GWSerialQueue> serialQueue, Condition executionCondition)
    : serialQueue_(std::move(serialQueue)), executionCondition_(std::move(executionCondition))
{
}

void GWSerializedRequestQueue::addRequest(Request request)
{
    if (!request)
        return;
    addAsyncRequest([request = std::move(request)](const Completion& completion) {
        request();
        completion();
    });
}

void GWSerializedRequestQueue::addAsyncRequest(AsyncRequest request)
{
    if (!request)
        return;
    // Held weakly, since a closure waiting in the queue would otherwise own the queue that holds
    // it.
    std::weak_ptr<GWSerialQueue> weakQueue = serialQueue_;
    serialQueue_->async([weakQueue, condition = executionCondition_, request = std::move(request)] {
        auto queue = weakQueue.lock();
        if (!queue || (condition && !condition()))
            return;
        // The queue waits for the request's completion, called once.
        queue->suspend();
        // Shared by all copies of the completion, so a second call through another copy cannot
        // resume the queue again.
        auto done = std::make_shared<bool>(false);
        request([weakQueue, done] {
            if (*done)
                return;
            *done = true;
            if (auto held = weakQueue.lock())
                held->resume();
        });
    });
}

std::string GWSerializedRequestQueue::description() const
{
    return FNFormat("<%@: %p; serialQueue = %@>", className(), static_cast<const void*>(this), serialQueue_->description());
}
