#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class GWSerialQueue;

// Requests run one at a time in the order given, each only while the execution condition holds
// when its turn comes; a request found invalid is dropped unrun, and so is its completion. An
// asynchronous request holds the ones after it until it calls its completion. Main thread only.
class GWSerializedRequestQueue : public FNObject {
public:
    using Condition = std::function<bool()>;
    using Request = std::function<void()>;
    using Completion = std::function<void()>;
    using AsyncRequest = std::function<void(const Completion& completion)>;

    GWSerializedRequestQueue(std::shared_ptr<GWSerialQueue> serialQueue, Condition executionCondition);

    const std::shared_ptr<GWSerialQueue>& serialQueue() const { return serialQueue_; }
    void addRequest(Request request);
    void addAsyncRequest(AsyncRequest request);

    std::string description() const override;

private:
    const std::shared_ptr<GWSerialQueue> serialQueue_;
    const Condition executionCondition_;
};
