#include "hearthuiservices/HTUIBiometricEventMonitor.h"

#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "foundation/FNProcessState.h"

namespace {

void monitorSetRequester(std::set<std::string>& requesters, bool present, const std::string& requester)
{
    if (present)
        requesters.insert(requester);
    else
        requesters.erase(requester);
}

} // namespace

std::shared_ptr<HTUIBiometricEventMonitor> HTUIBiometricEventMonitor::sharedInstance()
{
    static FNProcessWide<HTUIBiometricEventMonitor> shared;
    return shared.get();
}

void HTUIBiometricEventMonitor::setFingerDetectEnabledRequester(bool enabled, const std::string& requester)
{
    monitorSetRequester(fingerDetectRequesters_, enabled, requester);
}

void HTUIBiometricEventMonitor::setMatchingDisabledRequester(bool disabled, const std::string& requester)
{
    monitorSetRequester(matchingDisabledRequesters_, disabled, requester);
}

void HTUIBiometricEventMonitor::setMatchingCancelationDisabledRequester(bool disabled, const std::string& requester)
{
    monitorSetRequester(matchingCancelationDisabledRequesters_, disabled, requester);
}

void HTUIBiometricEventMonitor::injectBiometricEvent(unsigned event)
{
    if (event <= HTUIBiometricEventFingerOn && !isFingerDetectEnabled())
        return;
    _updateHandlersForEvent(event);
}

void HTUIBiometricEventMonitor::_updateHandlersForEvent(unsigned event)
{
    auto self = std::static_pointer_cast<HTUIBiometricEventMonitor>(shared_from_this());
    for (const auto& observer : observers_.allObjects())
        observer->biometricEventMonitorHandleBiometricEvent(self, event);
}

void HTUIBiometricEventMonitor::injectMatchingFinger()
{
    // A finger placed to be matched is detected whoever asked for detection.
    _updateHandlersForEvent(HTUIBiometricEventFingerOn);
    if (isMatchingDisabled() || !hasEnrolledIdentities())
        return;
    _updateHandlersForEvent(HTUIBiometricEventIdentityMatch);
    if (matchMode_ != 1)
        return;
    // A consumed match opens the keys as the passcode would, where the user allows the finger to.
    auto* deviceLock = HTFDeviceLockController::_deviceController();
    if (deviceLock && deviceLock->isFingerprintUnlockEnabled() && !deviceLock->isBlocked())
        deviceLock->_noteBiometricUnlocked();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTBiometricEventMonitorHasAuthenticated, shared_from_this());
}
