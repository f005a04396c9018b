#include "services/HTMachLockRequests.h"

#include "device/HTBacklightController.h"
#include "foundation/FNProcessState.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"

#include <map>
#include <memory>

namespace {

constexpr char kBiometricSuppressionEntitlement[] = "com.varnel.hearth.biometricUnlockSuppression";
// The lock screen's unlock source for a request of another process.
constexpr int kUnlockSourceRemoteRequest = 16;

// The fingerprint assertions clients hold, each until its port dies (main thread).
std::map<const MPDeadNameNotice*, std::shared_ptr<MPDeadNameNotice>>& biometricWatches()
{
    static std::map<const MPDeadNameNotice*, std::shared_ptr<MPDeadNameNotice>> watches;
    return watches;
}

const FNProcessStateReset kResetBiometricWatches([] { biometricWatches().clear(); });

} // namespace

int _HTXXGetLockState(MPServerCall& call)
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    call.setUInt8(0, lockScreen && lockScreen->isUILocked());
    call.setUInt8(1, HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
    return kHTMachResultSuccess;
}

int _HTXXUndimScreen(MPServerCall& call)
{
    if (call.int32(0) != 0)
        return kHTMachResultSuccess;
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked())
        lockScreen->unlockUIFromSourceWithOptions(kUnlockSourceRemoteRequest,
                                                  FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    else if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
    return kHTMachResultSuccess;
}

int _HTXXAddBiometricAssertion(MPServerCall& call)
{
    auto port = call.takeRight(1);
    if (!HTMachCheckEntitlement(call.token(), kBiometricSuppressionEntitlement, "_HTXXAddBiometricAssertion"))
        return kHTMachResultFailure;
    const std::string reason = call.string(0).value_or(std::string());
    using Setter = void (HTUIBiometricEventMonitor::*)(bool, const std::string&);
    Setter set = nullptr;
    switch (call.uint8(2)) {
    case 0:
        set = &HTUIBiometricEventMonitor::setMatchingDisabledRequester;
        break;
    case 1:
        set = &HTUIBiometricEventMonitor::setMatchingCancelationDisabledRequester;
        break;
    default:
        // Accepted: nothing is held, and the port is only let go when it dies.
        break;
    }
    auto monitor = HTUIBiometricEventMonitor::sharedInstance();
    if (set)
        ((*monitor).*set)(true, reason);
    auto key = std::make_shared<const MPDeadNameNotice*>(nullptr);
    auto watch = HTMachWatchClientPort(std::move(port), [set, reason, key] {
        if (set)
            ((*HTUIBiometricEventMonitor::sharedInstance()).*set)(false, reason);
        biometricWatches().erase(*key);
    });
    if (watch) {
        *key = watch.get();
        biometricWatches()[watch.get()] = std::move(watch);
    }
    return kHTMachResultSuccess;
}
