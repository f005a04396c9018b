#include "lockscreen/HTLockScreenManager.h"

#include "car/HTAurigaScreenManager.h"
#include "foundation/FNLog.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "workspace/HTWorkspaceRequests.h"

#include <memory>

namespace {

constexpr const char* kEventsAttemptOperation = "-[HTLockScreenManager _attemptUnlockWithPasscode:finishUIUnlock:]";
constexpr const char* kEventsAttemptAssertionIdentifier = "UI unlock attempt";
constexpr int kEventsPasscodeUnlockSource = 16;

} // namespace

bool HTLockScreenManager::attemptUnlockWithPasscode(const std::string& passcode)
{
    return _attemptUnlockWithPasscodeFinishUIUnlock(passcode, true);
}

bool HTLockScreenManager::_attemptUnlockWithPasscodeFinishUIUnlock(const std::string& passcode, bool finishUIUnlock)
{
    if (!disableUnlockAssertions_.empty()) {
        FNLog("Ignoring unlock attempt with passcode due to outstanding prevent unlock assertions: %@",
              disableUnlockReasonsDescription());
        return false;
    }
    if (!uiLocked_) {
        FNLog("%s: Not locked so not unlocking", kEventsAttemptOperation);
        return false;
    }
    auto carScreens = HTAurigaScreenManager::sharedInstanceIfExists();
    if (carScreens)
        carScreens->prepareToHandleUnlockAttempt();
    // The passcode lock stays off for the whole attempt, whatever the device lock does meanwhile.
    auto attempt = std::make_shared<HTPasscodeLockDisableAssertion>(kEventsAttemptAssertionIdentifier, 2);
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool unlocked = deviceLock->attemptDeviceUnlockWithPasswordAppRequested(passcode, false);
    FNLog("%s: Unlock attempt succeeded: %@", kEventsAttemptOperation, std::string(unlocked ? "yes" : "no"));
    if (!unlocked && deviceLock->isBlocked())
        if (auto controller = lockScreenViewControllerIfExists())
            controller->setPasscodeLockVisibleAnimated(false, true);
    if (unlocked && carScreens && carScreens->handleUnlockAttempt()) {
        FNLog("Ignoring unlock attempt due to auriga activation");
    } else if (unlocked && finishUIUnlock) {
        HTWorkspaceClearLockInterrupted();
        finishUIUnlockFromSourceWithOptions(kEventsPasscodeUnlockSource, FNValue());
    }
    attempt->invalidate();
    return unlocked;
}
