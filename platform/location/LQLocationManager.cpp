#include "location/LQLocationManager.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNProcessState.h"

namespace {

const FNProcessStateReset kResetRecord([] { LQLocationManager::recorder().clear(); });

} // namespace

std::shared_ptr<LQLocationManager> LQLocationManager::sharedManager()
{
    static FNProcessWide<LQLocationManager> shared;
    return shared.get();
}

void LQLocationManager::resetApps()
{
    recorder().record("resetApps");
    std::lock_guard lock(mutex_);
    regionMonitoring_.clear();
}

void LQLocationManager::setAuthorizedForRegionMonitoring(const std::string& bundleIdentifier, bool authorized)
{
    std::lock_guard lock(mutex_);
    if (authorized)
        regionMonitoring_.insert(bundleIdentifier);
    else
        regionMonitoring_.erase(bundleIdentifier);
}

bool LQLocationManager::isAuthorizedForRegionMonitoring(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(mutex_);
    return regionMonitoring_.contains(bundleIdentifier);
}

void LQLocationManager::triggerLocationArrow(const std::string& bundleIdentifier)
{
    recorder().record("triggerLocationArrow", {FNValue(bundleIdentifier)});
}

FNCallRecorder& LQLocationManager::recorder()
{
    static FNCallRecorder calls;
    return calls;
}

void LQLocationManager::setLocationUseForBundleIdentifier(const std::string& bundleIdentifier, LQLocationUse use)
{
    int before = 0, after = 0;
    {
        std::lock_guard lock(mutex_);
        before = statusBarIconStateLocked();
        if (use == LQLocationUse::None)
            uses_.erase(bundleIdentifier);
        else
            uses_[bundleIdentifier] = use;
        after = statusBarIconStateLocked();
    }
    if (before != after)
        FCNotifyCenter::sharedInstance()->post(kLQShouldDisplayStatusBarIconChangedNotification);
}

int LQLocationManager::statusBarIconStateLocked() const
{
    int state = 0;
    for (const auto& [identifier, use] : uses_) {
        if (use == LQLocationUse::Locating)
            return 1;
        state = 2;
    }
    return state;
}

int LQLocationManager::statusBarIconState() const
{
    std::lock_guard lock(mutex_);
    return statusBarIconStateLocked();
}

int LQGetStatusBarIconState() { return LQLocationManager::sharedManager()->statusBarIconState(); }
