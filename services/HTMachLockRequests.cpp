#include "services/HTMachLockRequests.h"

#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "device/HTBacklightController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"
#include "services/HTMachServiceSupport.h"

#include <memory>
#include <string_view>

namespace {

constexpr char kBiometricSuppressionEntitlement[] = "com.varnel.hearth.biometricUnlockSuppression";
constexpr char kLockScreenPluginsEntitlement[] = "com.varnel.hearth.activateawayviewplugins";
// The lock screen's unlock source for a request of another process.
constexpr int kUnlockSourceRemoteRequest = 16;
// A lock asked for by another process: the passcode now when asked, then the interface, forced,
// its features limited when asked. Only a daemon of the system or a process entitled to the lock
// button may: locking is not for any application to do to the user.
int lockRequestLockDevice(MPServerCall& call, std::string_view handler, bool passcodeNow, bool lockFeatures)
{
    const auto lock = [passcodeNow, lockFeatures] {
        if (passcodeNow)
            HTDeviceLockController::sharedController()->enablePasscodeLockImmediatelyIfNecessary();
        HTLockScreenManager::sharedInstance()->remoteLock(lockFeatures);
        return kHTMachResultSuccess;
    };
    if (HTMachCheckEntitlement(call.token(), kHTLockButtonEventsEntitlement, handler, false))
        return lock();
    return HTMachAuthenticateSystemClient(call.token(), handler, lock);
}

} // namespace

int _HTXXGetLockState(MPServerCall& call)
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    call.setUInt8(0, lockScreen && lockScreen->isUILocked());
    call.setUInt8(1, HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked());
    return kHTMachResultSuccess;
}

int _HTXXEnableLockScreenBundle(MPServerCall& call)
{
    // Daemons and system applications may; any other application needs the entitlement.
    auto caller = HTApplicationForAuditToken(call.token());
    if (caller && !caller->isSystemApplication() &&
        !HTMachCheckEntitlement(call.token(), kLockScreenPluginsEntitlement, "_HTXXEnableLockScreenBundle"))
        return kHTMachResultFailure;
    FNValue context = FNValue::dictionary({});
    if (caller)
        context.set("HTApplicationBundleIdentifierKey", caller->bundleIdentifier());
    if (auto given = HTMachPropertyListFromRequest(call.bytes(2), HTMachPropertyListKind::Dictionary))
        for (const auto& [key, value] : *given->asDictionary())
            context.set(key, value);
    auto name = call.string(1);
    if (!name)
        return kHTMachResultSuccess;
    auto controller = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    if (call.uint8(0))
        controller->enableLockScreenBundleWithNameActivationContext(*name, context);
    else
        controller->disableLockScreenBundleWithNameDeactivationContext(*name, context);
    return kHTMachResultSuccess;
}

int _HTXXRequestDeviceUnlock(MPServerCall&)
{
    return HTLockScreenManager::sharedInstance()->applicationRequestedDeviceUnlockWithCompletion(nullptr) ? kHTMachResultSuccess
                                                                                                        : kHTMachResultFailure;
}

int _HTXXLockDevice(MPServerCall& call)
{
    return lockRequestLockDevice(call, "_HTXXLockDevice", call.int32(0) != 0, true);
}

int _HTXXLockDeviceWithOptions(MPServerCall& call)
{
    return lockRequestLockDevice(call, "_HTXXLockDeviceWithOptions", call.int32(0) != 0, call.int32(1) != 0);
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
    return HTMachHoldWhileClientPortLives(
        std::move(port), "_HTXXAddBiometricAssertion",
        [set, reason] {
            if (set)
                ((*HTUIBiometricEventMonitor::sharedInstance()).*set)(true, reason);
        },
        [set, reason] {
            if (set)
                ((*HTUIBiometricEventMonitor::sharedInstance()).*set)(false, reason);
        });
}
