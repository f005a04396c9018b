/*
 * Passes requests about an application on to a weakly held delegate and does nothing itself when
 * there is none. The mutex guards the delegate reference alone, not the work the delegate does.
 */
#include "stagehand/SHUIApplicationService.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<SHUIApplicationService> SHUIApplicationService::sharedInstance()
{
    static FNProcessWide<SHUIApplicationService> shared;
    return shared.get();
}

void SHUIApplicationService::setDelegate(const std::shared_ptr<SHUIApplicationServiceDelegate>& delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

std::shared_ptr<SHUIApplicationServiceDelegate> SHUIApplicationService::delegate() const
{
    // Promotes the weak reference under the lock and returns a strong one. Callers use it after
    // the lock is released, so the delegate stays alive during its call and may itself call
    // setDelegate without deadlocking.
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void SHUIApplicationService::setBadgeValue(const FNValue& value, const std::string& bundleIdentifier)
{
    if (auto delegate = this->delegate())
        delegate->applicationServiceSetBadgeValueForBundleIdentifier(*this, value, bundleIdentifier);
}

FNValue SHUIApplicationService::badgeValue(const std::string& bundleIdentifier)
{
    // Starts as null and is returned as soon as the delegate's method returns, so the answer comes
    // from a completion run within that call.
    FNValue answer;
    if (auto delegate = this->delegate())
        delegate->applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
            *this, bundleIdentifier, [&](FNValue value) { answer = std::move(value); });
    return answer;
}

void SHUIApplicationService::deleteAllSnapshots(const std::string& bundleIdentifier)
{
    if (auto delegate = this->delegate())
        delegate->applicationServiceDeleteAllSnapshotsForBundleIdentifier(*this, bundleIdentifier);
}

void SHUIApplicationService::setNextWakeDate(std::optional<FNDate> date, const std::string& bundleIdentifier)
{
    if (auto delegate = this->delegate())
        delegate->applicationServiceSetNextWakeDateForBundleIdentifier(*this, date, bundleIdentifier);
}

void SHUIApplicationService::suspendApplication(const std::string& bundleIdentifier)
{
    if (auto delegate = this->delegate())
        delegate->applicationServiceSuspendApplicationWithBundleIdentifier(*this, bundleIdentifier);
}
