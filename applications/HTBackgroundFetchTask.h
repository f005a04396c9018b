#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class KLSProcessAssertion;

// Why an application was launched to fetch in the background.
enum HTBackgroundFetchTrigger : std::uint32_t {
    HTBackgroundFetchTriggerUnknown = 0,
    HTBackgroundFetchTriggerOpportunistic = 1,
    HTBackgroundFetchTriggerPushNotification = 2,
    HTBackgroundFetchTriggerPushNotificationRetry = 3,
    HTBackgroundFetchTriggerLowPriorityPushNotification = 4,
    HTBackgroundFetchTriggerOpportunisticDebugging = 5,
    HTBackgroundFetchTriggerPushNotificationDebugging = 6,
    HTBackgroundFetchTriggerPushNotificationRetryDebugging = 7,
    HTBackgroundFetchTriggerLowPriorityPushNotificationDebugging = 8,
    HTBackgroundFetchTriggerFakeOpportunistic = 9,
    HTBackgroundFetchTriggerFakePushNotification = 10,
    HTBackgroundFetchTriggerFakeLowPriorityPushNotification = 11,
    HTBackgroundFetchTriggerExternalNotification = 12,
};

// How a background fetch ended.
enum HTBackgroundFetchResult : std::int32_t {
    HTBackgroundFetchResultRetrievedNewData = 0,
    HTBackgroundFetchResultNoNewDataAvailable = 1,
    HTBackgroundFetchResultTimedOut = 2,
    HTBackgroundFetchResultProcessAssertionInvalidated = 3,
    HTBackgroundFetchResultError = 4,
    HTBackgroundFetchResultAppBecameForeground = 5,
};

// The trigger's name; none outside the table.
std::optional<std::string> HTBackgroundFetchTriggerName(std::uint32_t trigger);
std::string HTBackgroundFetchResultName(std::int32_t result);

// One background launch of an application to fetch content: it keeps the process running with a
// process assertion (asked for once more when refused) and reports how it ended, once: the first
// finish wins, whether it comes from the manager's queue or from the server ending the assertion.
class HTBackgroundFetchTask : public FNObject {
public:
    using Completion = std::function<void(const std::shared_ptr<HTBackgroundFetchTask>& task, std::int32_t result)>;

    static constexpr std::uint32_t kAssertionFlags = 33;
    static constexpr std::int32_t kAssertionReason = 10006;

    // Takes the process assertion; call on the main thread.
    static std::shared_ptr<HTBackgroundFetchTask> initForApplicationTriggerSequenceNumberWithCompletion(
        const std::string& bundleIdentifier, std::uint32_t trigger, std::int32_t sequenceNumber, Completion completion);
    HTBackgroundFetchTask(std::string bundleIdentifier, std::uint32_t trigger, std::int32_t sequenceNumber, Completion completion);
    ~HTBackgroundFetchTask() override;

    // Any thread; only the first call does anything.
    void finishWithResult(std::int32_t result);

    const std::string& bundleID() const { return bundleID_; }
    std::uint32_t trigger() const { return trigger_; }
    std::int32_t sequenceNumber() const { return sequenceNumber_; }
    bool finished() const;
    std::shared_ptr<KLSProcessAssertion> assertion() const;
    void setAssertion(std::shared_ptr<KLSProcessAssertion> assertion);

    std::string description() const override;

private:
    void _takeAssertion(bool secondTry);
    void _assertionAcquired(bool acquired, bool secondTry);
    std::shared_ptr<KLSProcessAssertion> _makeAssertion(bool secondTry);

    mutable std::mutex mutex_;
    bool finished_ = false;
    std::shared_ptr<KLSProcessAssertion> assertion_;
    Completion completionHandler_;
    const std::string bundleID_;
    std::uint32_t trigger_;
    std::int32_t sequenceNumber_;
};
