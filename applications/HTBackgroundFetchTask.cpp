/*
 * Holds a process assertion for one application while it fetches, and reports a single result at
 * the end. The factory builds the task and asks for the assertion; the answer comes back through
 * the main queue, and a refusal leads to one more try. A finish can come from a caller, a refused
 * second try or the assertion's invalidation, and finished_, guarded by the mutex, lets the first
 * one through. The assertion's callbacks hold the task weakly, so an owner must keep it until it
 * finishes.
 */
#include "applications/HTBackgroundFetchTask.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSProcessAssertion.h"

namespace {

// Indexed by trigger value, 0 to 12, so the order must follow the enum in the header; the result
// names below depend on their order in the same way.
constexpr const char* kHTBackgroundFetchTriggerNames[] = {
    "Unknown",
    "Opportunistic",
    "Push Notification",
    "Push Notification Retry",
    "Low Priority Push Notification",
    "Opportunistic - Debugging",
    "Push Notification - Debugging",
    "Push Notification Retry - Debugging",
    "Low Priority Push Notification - Debugging",
    "Fake - Opportunistic",
    "Fake - Push Notification",
    "Fake - Low Priority Push Notification",
    "External Notification",
};

constexpr const char* kHTBackgroundFetchResultNames[] = {
    "RetrievedNewData", "NoNewDataAvailable", "TimedOut", "ProcessAssertionInvalidated", "Error", "AppBecameForeground",
};

} // namespace

std::optional<std::string> HTBackgroundFetchTriggerName(std::uint32_t trigger)
{
    if (trigger >= std::size(kHTBackgroundFetchTriggerNames))
        return std::nullopt;
    return kHTBackgroundFetchTriggerNames[trigger];
}

// Values outside the table come back as digits, so -1 gives "-1" and 6 gives "6".
std::string HTBackgroundFetchResultName(std::int32_t result)
{
    if (result < 0 || result >= static_cast<std::int32_t>(std::size(kHTBackgroundFetchResultNames)))
        return FNFormat("%d", result);
    return kHTBackgroundFetchResultNames[result];
}

HTBackgroundFetchTask::HTBackgroundFetchTask(std::string bundleIdentifier, std::uint32_t trigger, std::int32_t sequenceNumber,
                                             Completion completion)
    : completionHandler_(std::move(completion)), bundleID_(std::move(bundleIdentifier)), trigger_(trigger),
      sequenceNumber_(sequenceNumber)
{
}

std::shared_ptr<HTBackgroundFetchTask> HTBackgroundFetchTask::initForApplicationTriggerSequenceNumberWithCompletion(
    const std::string& bundleIdentifier, std::uint32_t trigger, std::int32_t sequenceNumber, Completion completion)
{
    // The assertion is taken only after make_shared, since _makeAssertion calls shared_from_this,
    // which needs an existing shared owner; the constructor could not do it.
    auto task = std::make_shared<HTBackgroundFetchTask>(bundleIdentifier, trigger, sequenceNumber, std::move(completion));
    FNLog("Starting background fetch task %@", task->description());
    task->_takeAssertion(false);
    return task;
}

// A task destroyed before it finishes gives up its assertion without calling the completion.
HTBackgroundFetchTask::~HTBackgroundFetchTask()
{
    std::lock_guard lock(mutex_);
    if (assertion_) {
        assertion_->setInvalidationHandler(nullptr);
        assertion_->invalidate();
    }
    assertion_ = nullptr;
    completionHandler_ = nullptr;
    sequenceNumber_ = -1;
    trigger_ = 0;
}

std::shared_ptr<KLSProcessAssertion> HTBackgroundFetchTask::_makeAssertion(bool secondTry)
{
    std::weak_ptr<HTBackgroundFetchTask> weakSelf = std::static_pointer_cast<HTBackgroundFetchTask>(shared_from_this());
    auto assertion = std::make_shared<KLSProcessAssertion>(
        bundleID_, kAssertionFlags, kAssertionReason, FNFormat("Background Content Fetching (%d)", sequenceNumber_),
        [weakSelf, secondTry](bool acquired) {
            // Answered on the server's thread; the rest belongs to the main thread.
            FNQueue::main()->async([weakSelf, acquired, secondTry] {
                if (auto self = weakSelf.lock())
                    self->_assertionAcquired(acquired, secondTry);
            });
        });
    // Runs on whichever thread reports the invalidation, without the hop to the main queue;
    // finishWithResult does its own locking.
    assertion->setInvalidationHandler([weakSelf] {
        if (auto self = weakSelf.lock())
            self->finishWithResult(HTBackgroundFetchResultProcessAssertionInvalidated);
    });
    return assertion;
}

void HTBackgroundFetchTask::_takeAssertion(bool secondTry)
{
    // The assertion is stored before it is acquired, so a refusal finds it in place to be
    // discarded. The acquire call stays outside the lock, because a handler may lead back into
    // methods that take this non-recursive mutex.
    auto assertion = _makeAssertion(secondTry);
    {
        std::lock_guard lock(mutex_);
        // A task finished from another thread meanwhile keeps nothing.
        if (finished_)
            return;
        assertion_ = assertion;
    }
    assertion->acquire();
}

void HTBackgroundFetchTask::_assertionAcquired(bool acquired, bool secondTry)
{
    const bool alreadyFinished = finished();
    if (secondTry) {
        FNLog("%s - %@ 2nd try - Finally got the background update process assertion: %@",
              "-[HTBackgroundFetchTask _assertionAcquired:]", description(), acquired ? "YES" : "NO");
        if (!acquired)
            finishWithResult(HTBackgroundFetchResultProcessAssertionInvalidated);
        return;
    }
    FNLog("%s - %@ Finally got the background update process assertion: %@ alreadyFinishedTask: %@",
          "-[HTBackgroundFetchTask _assertionAcquired:]", description(), acquired ? "YES" : "NO", alreadyFinished ? "YES" : "NO");
    if (acquired || alreadyFinished)
        return;
    std::shared_ptr<KLSProcessAssertion> refused;
    {
        std::lock_guard lock(mutex_);
        refused = std::move(assertion_);
    }
    if (refused) {
        // With the handler still set, ending the refused assertion could finish the task before
        // the second try.
        refused->setInvalidationHandler(nullptr);
        refused->invalidate();
    }
    _takeAssertion(true);
}

// The mark is set and the assertion and completion are moved out under one lock, so of two racing
// calls the second finds finished_ set and leaves. The rest runs unlocked on the caller's thread,
// which lets the completion call finished() without blocking on the mutex.
void HTBackgroundFetchTask::finishWithResult(std::int32_t result)
{
    std::shared_ptr<KLSProcessAssertion> assertion;
    Completion completion;
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return;
        finished_ = true;
        assertion = std::move(assertion_);
        completion = std::move(completionHandler_);
    }
    if (assertion) {
        assertion->setInvalidationHandler(nullptr);
        assertion->invalidate();
    }
    FNLog("%s - %@ Firing completion with result: %@", "-[HTBackgroundFetchTask finishWithResult:]", description(),
          HTBackgroundFetchResultName(result));
    if (completion)
        completion(std::static_pointer_cast<HTBackgroundFetchTask>(shared_from_this()), result);
}

bool HTBackgroundFetchTask::finished() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

// The shared copy stays valid for the caller even if the task finishes and lets go of its own.
std::shared_ptr<KLSProcessAssertion> HTBackgroundFetchTask::assertion() const
{
    std::lock_guard lock(mutex_);
    return assertion_;
}

void HTBackgroundFetchTask::setAssertion(std::shared_ptr<KLSProcessAssertion> assertion)
{
    std::lock_guard lock(mutex_);
    assertion_ = std::move(assertion);
}

std::string HTBackgroundFetchTask::description() const
{
    auto name = HTBackgroundFetchTriggerName(trigger_);
    return FNFormat("<%@:%p -> %@ trigger: %@ sequenceNumber: %d", className(), static_cast<const void*>(this), bundleID_,
                    name ? FNValue(*name) : FNValue(), sequenceNumber_);
}
