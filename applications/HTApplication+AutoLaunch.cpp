/*
 * Decides whether an application is started in the background without the user asking, and keeps
 * the failure records that limit this. Exits feed the records: one handler counts failures inside
 * a time window, another counts them for VoIP and may withdraw the stored VoIP permission. The
 * launch check weighs these with the last exit, the kind of application and the state of the
 * system. If it passes, a suspended launch is queued on the main queue.
 */
#include "applications/HTApplication.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationInfo.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/Hearth.h"
#include "device/HTSyncController.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSApplicationDataStore.h"
#include "layout/HTSideAppState.h"
#include "stagehand/SHApplicationProcess.h"
#include "toolkit/PWStateRestoration.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceRequests.h"

#include <limits>

namespace {

constexpr const char* kHTAutoLaunchMailIdentifier = "com.varnel.mailer";
constexpr const char* kHTAutoLaunchClockIdentifier = "com.varnel.clockapp";
constexpr std::uint32_t kHTAutoLaunchExitGraceful = SHApplicationProcessExitContext::kExitReasonGraceful;
constexpr std::uint32_t kHTAutoLaunchExitKilledForMemory = SHApplicationProcessExitContext::kExitReasonKilledForMemory;
constexpr std::uint32_t kHTAutoLaunchExitNotRelaunchable = SHApplicationProcessExitContext::kExitReasonTerminated;

// The mail application fetches in the background when its auto-fetch file says so, or says nothing
// readable, or a delivery is waiting.
bool HTAutoLaunchMailWantsToRun(bool bootOrInstall)
{
    const std::string mail = FNPathByAppendingComponent(FNDevice::libraryDirectory(), "Mail");
    auto autoFetch = FNPropertyListSerialization::propertyListWithContentsOfFile(
        FNPathByAppendingComponent(mail, "AutoFetchEnabled"));
    // Only a readable false, outside boot and install, gets as far as the check for a waiting
    // delivery.
    if (!autoFetch || !autoFetch->isNumber() || autoFetch->boolValue() || bootOrInstall)
        return true;
    return FNFileManager::defaultManager()->fileExistsAtPath(FNPathByAppendingComponent(mail, ".delivery"));
}

} // namespace

std::uint8_t HTApplication::_effectiveFailedLaunchCount()
{
    if (failedLaunchCount_ == 0)
        return 0;
    // A count without a start date is treated as expired. Expiry clears both fields, so asking for
    // the count can also reset it.
    if (failedLaunchWindowStartDate_ &&
        FNClock::current().now().timeIntervalSinceDate(*failedLaunchWindowStartDate_) < kFailedLaunchWindow)
        return failedLaunchCount_;
    failedLaunchCount_ = 0;
    failedLaunchWindowStartDate_.reset();
    return 0;
}

void HTApplication::_noteFailedLaunch()
{
    // Asking first lets an expired window reset itself. After two failures in a window now over,
    // this yields 0, the count becomes 1 and a new window starts below.
    const std::uint8_t effective = _effectiveFailedLaunchCount();
    // The count stops at 255 instead of wrapping to 0, which would lift the launch limit.
    if (effective < std::numeric_limits<std::uint8_t>::max())
        failedLaunchCount_ = effective + 1;
    // The window runs from its first failure; later failures do not extend it.
    if (!failedLaunchWindowStartDate_)
        failedLaunchWindowStartDate_ = FNClock::current().now();
}

void HTApplication::_handleFailureAtExitWithContext(const std::shared_ptr<SHApplicationProcessExitContext>& context)
{
    // A missing context reads as 0 for both reasons, so it passes the graceful test below and
    // counts as a failure.
    const std::int64_t termination = context ? context->terminationReason() : 0;
    const std::uint32_t exit = context ? context->exitReason() : 0;
    // Termination reason 1 goes on even when the exit was graceful.
    if (termination != 1 && (exit & kHTAutoLaunchExitGraceful))
        return;
    _noteFailedLaunch();
    // From the second failure in one window on, an application that is the side app loses that
    // place, as the side app state returns to its initial value.
    if (_effectiveFailedLaunchCount() >= 2 && HTPlatformController::sharedInstance()->isMosaicDevice()) {
        auto sceneManager = HTMainDisplaySceneManager::sharedInstance();
        auto side = sceneManager ? sceneManager->sideAppState() : nullptr;
        if (side && side->sideAppIdentifier() == bundleIdentifier_)
            sceneManager->setSideAppState(HTSideAppState::initialState());
    }
    // Termination reason 1 discards the state restoration archive, other failures the stored
    // status bar style and visibility, so the next launch does not start from them.
    if (termination != 1) {
        if (dataStore_) {
            dataStore_->removeObjectForKey(HTDefaultStatusBarStyleKey);
            dataStore_->removeObjectForKey(HTDefaultStatusBarHiddenKey);
        }
    } else {
        _deleteStateRestorationArchiveForApplication(bundleIdentifier_, sandboxPath_);
    }
    setSystemVolumeHUDEnabledForCategory(true, "");
}

bool HTApplication::supportsVOIPBackgroundMode() const
{
    return info_ && info_->supportsBackgroundMode("voip");
}

void HTApplication::_recalculateVoIPBehaviorForTerminationWithContext(const std::shared_ptr<SHApplicationProcessExitContext>& context)
{
    if (!supportsVOIPBackgroundMode())
        return;
    const std::int64_t termination = context ? context->terminationReason() : 0;
    const std::uint32_t exit = context ? context->exitReason() : 0;
    // Exits with a termination reason and kills for memory leave the VoIP count as it was, since
    // they do not show that the application itself failed.
    if (termination == 0 && !(exit & kHTAutoLaunchExitKilledForMemory)) {
        if (exit & kHTAutoLaunchExitGraceful)
            failedLaunchCountForVoIPBehaviors_ = 0;
        else if (failedLaunchCountForVoIPBehaviors_ < std::numeric_limits<std::uint8_t>::max())
            ++failedLaunchCountForVoIPBehaviors_;
    }
    // While the device powers down the stored permission is left alone, so it survives for the
    // next boot.
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell && shell->isPoweringDown())
        return;
    const bool endingReason = termination == 1 || termination == 4 || termination == 5 || termination == 6 || termination == 9;
    // A graceful exit withdraws the permission although it has just zeroed the count. Failures
    // withdraw it once the count exceeds the limit, not when it reaches it.
    if (failedLaunchCountForVoIPBehaviors_ > kVoIPFailureLimit || endingReason || (exit & kHTAutoLaunchExitGraceful))
        _setAutoLaunchForVoIP(false);
}

bool HTApplication::_shouldAutoLaunchForVoIP() const
{
    return supportsVOIPBackgroundMode() && dataStore_ &&
           dataStore_->safeObjectForKeyOfType(HTApplicationAutoLaunchForVoIP, FNValue::Type::Boolean).boolValue();
}

void HTApplication::_setAutoLaunchForVoIP(bool flag)
{
    // The prefix completes the word: "R" gives "Registering", "De-r" gives "De-registering".
    if (HTDefaults::localDefaults()->miscellaneousDefaults()->isLoggingEnabled())
        FNLog("%@egistering %@ for VoIP automatic relaunch.", flag ? "R" : "De-r", bundleIdentifier_);
    if (dataStore_)
        dataStore_->setObjectForKey(FNValue(flag), HTApplicationAutoLaunchForVoIP);
}

bool HTApplication::_shouldAutoRelaunchForEA() const
{
    return info_ && info_->supportsBackgroundMode("external-accessory") &&
           HTWorkspaceIsApplicationConnectedToWiredAccessory(
               std::const_pointer_cast<HTApplication>(std::static_pointer_cast<const HTApplication>(shared_from_this())));
}

bool HTApplication::_shouldAutoLaunchOnBootOrInstall(bool bootOrInstall)
{
    if (isRunning() || pid() >= 0)
        return false;
    const auto& exit = lastExitContext_;
    // No recorded exit counts as relaunchable. A kill for memory alone does not bar a relaunch
    // either.
    const bool relaunchable = !exit || (exit->terminationReason() != 1 &&
                                        !(exit->exitReason() & (kHTAutoLaunchExitGraceful | kHTAutoLaunchExitNotRelaunchable)));
    if (uninstalled_)
        return false;
    const bool system = isSystemApplication();
    // The mail and clock rules need a system application; another application with the same
    // identifier is judged by the last branch.
    if (system && FNEqualIgnoringASCIICase(bundleIdentifier_, kHTAutoLaunchMailIdentifier)) {
        if (HTDefaults::localDefaults()->applicationDefaults()->disableAutoLaunchForMail()) {
            FNLogDebug("Not autolaunching Mail since the HTDisableMailAutoLaunch default is set");
            return false;
        }
        if (!HTAutoLaunchMailWantsToRun(bootOrInstall))
            return false;
    } else if (system && FNEqualIgnoringASCIICase(bundleIdentifier_, kHTAutoLaunchClockIdentifier)) {
        if (HTDefaults::localDefaults()->notificationCenterDefaults()->legacyAlarmList().isNull())
            return false;
    } else if (!(((bootOrInstall || relaunchable) && _shouldAutoLaunchForVoIP()) || (relaunchable && _shouldAutoRelaunchForEA()))) {
        // At boot or install the VoIP route is open even after an exit that bars relaunching. The
        // accessory route needs a relaunchable exit in either case.
        return false;
    }
    // Mail and the clock pass through this limit as well, with the system value.
    if (_effectiveFailedLaunchCount() >= (system ? kSystemFailedLaunchLimit : kFailedLaunchLimit)) {
        FNLog("Application '%@' has failed to launch too many times. Not relaunching.", bundleIdentifier_);
        return false;
    }
    if (isAnyTerminationAssertionHeld() || isRunning() || HTWorkspaceIsShuttingDown())
        return false;
    auto sync = HTSyncController::sharedInstanceIfExists();
    // A missing sync controller does not block the launch; a nonzero restore state or a running
    // reset does.
    return !(sync && (sync->restoreState() != 0 || sync->isResetting()));
}

void HTApplication::autoLaunchIfNecessaryOnBootOrInstall(bool bootOrInstall)
{
    if (!_shouldAutoLaunchOnBootOrInstall(bootOrInstall))
        return;
    // The queued block must not keep the application alive. If it is gone when the block runs,
    // nothing is launched.
    std::weak_ptr<HTApplication> weakSelf = std::static_pointer_cast<HTApplication>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            HTWorkspaceLaunchApplicationSuspended(self);
    });
}
