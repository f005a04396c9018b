#include "hearthuiservices/HTUIBiometricEventMonitor.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<HTUIBiometricEventMonitor> HTUIBiometricEventMonitor::sharedInstance()
{
    static FNProcessWide<HTUIBiometricEventMonitor> shared;
    return shared.get();
}

void HTUIBiometricEventMonitor::setFingerDetectEnabledRequester(bool enabled, const std::string& requester)
{
    if (enabled)
        fingerDetectRequesters_.insert(requester);
    else
        fingerDetectRequesters_.erase(requester);
}

void HTUIBiometricEventMonitor::setMatchingDisabledRequester(bool disabled, const std::string& requester)
{
    if (disabled)
        matchingDisabledRequesters_.insert(requester);
    else
        matchingDisabledRequesters_.erase(requester);
}

void HTUIBiometricEventMonitor::injectBiometricEvent(unsigned event)
{
    if (!isFingerDetectEnabled())
        return;
    auto self = std::static_pointer_cast<HTUIBiometricEventMonitor>(shared_from_this());
    for (const auto& observer : observers_.allObjects())
        observer->biometricEventMonitorHandleBiometricEvent(self, event);
}
