/*
 * Passes predictions to consumers inside the process and records what consumers and feedback
 * providers do. A result given to predict becomes the current one and goes to each registered
 * consumer still alive, which queues it for its handler if it has one. A consumer that starts
 * monitoring later gets the current result at once. The shared simulation and each consumer have
 * their own mutex, and handlers are called with neither held.
 */
#include "expertcenter/TECConsumer.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

// A category without an entry gives an empty list, the same as one whose list is empty.
std::vector<std::shared_ptr<_TECAppItem>> _TECResult::resultForCategory(int category) const
{
    auto found = fields_.itemsByCategory.find(category);
    return found == fields_.itemsByCategory.end() ? std::vector<std::shared_ptr<_TECAppItem>>() : found->second;
}

// Registration needs a shared_ptr that already exists, so it cannot happen in the constructor; a
// consumer built directly would not be reached by predict. The caller owns the result, as the
// simulation's list does not keep it alive.
std::shared_ptr<_TECConsumer> _TECConsumer::make(int category, int consumerType)
{
    auto consumer = std::make_shared<_TECConsumer>(category, consumerType);
    TECPredictionSimulation::sharedInstance()->_addConsumer(consumer);
    return consumer;
}

_TECConsumer::_TECConsumer(int category, int consumerType)
    : category_(category), consumerType_(consumerType), callbackQueue_(FNQueue::serial("expertcenter.consumer.callbacks"))
{
}

// The handler is stored before the current prediction is read, so a prediction made meanwhile is
// not missed, though it may arrive twice. In the reverse order one could fall between the two
// steps. The limit is only recorded; results are handed on whole.
void _TECConsumer::startMonitoringForPredictionsWithLimit(int limit, Handler handler)
{
    auto simulation = TECPredictionSimulation::sharedInstance();
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    simulation->_record("startMonitoring", {category_, limit});
    // The service answers a new monitor with what it predicts now.
    if (auto current = simulation->currentPrediction())
        _deliver(current);
}

void _TECConsumer::stopMonitoringForPredictions()
{
    {
        std::lock_guard lock(mutex_);
        // Stopping a consumer that is not monitoring records nothing, so a repeated stop leaves a
        // single entry.
        if (!handler_)
            return;
        handler_ = nullptr;
    }
    TECPredictionSimulation::sharedInstance()->_record("stopMonitoring", {});
}

bool _TECConsumer::isMonitoring() const
{
    std::lock_guard lock(mutex_);
    return bool(handler_);
}

// The handler is copied under the lock and called outside it, so it may itself start or stop
// monitoring. The queued block owns its copy, which means a delivery already queued still runs
// after a stop.
void _TECConsumer::_deliver(const std::shared_ptr<_TECResult>& result)
{
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler)
        callbackQueue_->async([handler, result] { handler(result); });
}

// Gives three values in fixed positions, with an empty value for whatever is absent: no item, "r1"
// and no launch source become {empty, "r1", empty}. Other metadata is left out.
static std::vector<FNValue> TECConsumerFeedbackArguments(const std::shared_ptr<_TECAppItem>& item, const std::string& resultIdentifier,
                                                         const FNValue::Dictionary& metadata)
{
    auto source = metadata.find(kTECFeedbackMetadataLaunchSource);
    return {item ? FNValue(item->bundleIdentifier()) : FNValue(), resultIdentifier,
            source != metadata.end() ? source->second : FNValue()};
}

void _TECFeedbackProvider::userEngaged(const std::shared_ptr<_TECAppItem>& item, const std::string& resultIdentifier,
                                       const FNValue::Dictionary& metadata)
{
    TECPredictionSimulation::sharedInstance()->_record("engaged", TECConsumerFeedbackArguments(item, resultIdentifier, metadata));
}

void _TECFeedbackProvider::userAbandoned(const std::shared_ptr<_TECAppItem>& item, const std::string& resultIdentifier,
                                         const FNValue::Dictionary& metadata)
{
    TECPredictionSimulation::sharedInstance()->_record("abandoned", TECConsumerFeedbackArguments(item, resultIdentifier, metadata));
}

std::shared_ptr<TECPredictionSimulation> TECPredictionSimulation::sharedInstance()
{
    static FNProcessWide<TECPredictionSimulation> shared;
    return shared.get();
}

void TECPredictionSimulation::predict(const std::shared_ptr<_TECResult>& result)
{
    std::vector<std::shared_ptr<_TECConsumer>> consumers;
    {
        std::lock_guard lock(mutex_);
        current_ = result;
        // Entries of destroyed consumers are dropped here, on the next prediction, not when the
        // consumer dies.
        std::erase_if(consumers_, [](const auto& consumer) { return consumer.expired(); });
        for (const auto& consumer : consumers_)
            if (auto strong = consumer.lock())
                consumers.push_back(std::move(strong));
    }
    // The strong references taken above keep these consumers alive until delivery is done, even if
    // their owners let go meanwhile.
    for (const auto& consumer : consumers)
        consumer->_deliver(result);
}

std::shared_ptr<_TECResult> TECPredictionSimulation::currentPrediction() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

// Takes each consumer's mutex while holding the simulation's. Consumers must therefore not call
// into the simulation under their own lock, or the two could deadlock; starting and stopping both
// release theirs first.
bool TECPredictionSimulation::isAnyConsumerMonitoring() const
{
    std::lock_guard lock(mutex_);
    for (const auto& consumer : consumers_)
        if (auto strong = consumer.lock(); strong && strong->isMonitoring())
            return true;
    return false;
}

// Duplicates are not checked for, so a consumer added twice would get every prediction twice.
void TECPredictionSimulation::_addConsumer(const std::shared_ptr<_TECConsumer>& consumer)
{
    std::lock_guard lock(mutex_);
    consumers_.push_back(consumer);
}
