#include "core/HTSetupManager.h"

#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSetupDefaults.h"
#include "core/HTProcessEntry.h"
#include "core/Hearth.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "steward/STSetupAssistant.h"

namespace {

// Where the setup application is installed, for the time before the registry exists.
constexpr const char* kSetupApplicationPath = "/Applications/Setup.app";

} // namespace

HTSetupManager::HTSetupManager()
{
    STSetupAssistantPrepareLaunchSentinel();
}

std::shared_ptr<HTSetupManager> HTSetupManager::sharedInstance()
{
    static FNProcessWide<HTSetupManager> manager;
    return manager.get();
}

bool HTSetupManager::setupApplicationExists() const
{
    if (auto registry = HTApplicationController::sharedInstanceIfExists())
        return registry->setupApplication() != nullptr;
    return FNFileManager::defaultManager()->fileExistsAtPath(kSetupApplicationPath);
}

bool HTSetupManager::computeInSetupMode() const
{
    if (!setupApplicationExists())
        return false;
    // A lost device with a passcode must not be set up afresh by whoever holds it.
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isInLostMode() && HTDeviceLockController::sharedController()->hasPasscodeSet())
        return false;
    bool assistantNeedsToRun = STSetupAssistantNeedsToRun();
    // The assistant's record says nothing once damaged: a device that booted before was set up, and
    // setting it up again would start it over as a new device.
    if (assistantNeedsToRun && STSetupAssistantRecordWasDamaged() && HTDeviceHadBootedBefore()) {
        if (!damagedRecordLogged_)
            FNLogError("The setup assistant's record is damaged on a device that has booted before; setup does not run again");
        damagedRecordLogged_ = true;
        assistantNeedsToRun = false;
    }
    auto application = Hearth::sharedApplicationIfExists();
    auto sessions = application ? application->userSessionController() : nullptr;
    if (sessions && sessions->isMultiUserSupported() && sessions->isLoginSession())
        return false;
    return assistantNeedsToRun;
}

bool HTSetupManager::updateInSetupMode()
{
    return _setInSetupMode(computeInSetupMode());
}

bool HTSetupManager::setupHasFinishedRestoringFromBackup() const
{
    return HTDefaults::externalDefaults()->setupDefaults()->setupState() == "RestoredFromMelodeonBackup";
}

bool HTSetupManager::setupIsRunningForUpdateInstall() const
{
    return HTDefaults::externalDefaults()->setupDefaults()->setupFinishedAllSteps();
}

bool HTSetupManager::_setInSetupMode(bool inSetupMode)
{
    if (inSetupMode != inSetupMode_) {
        inSetupMode_ = inSetupMode;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTInStewardModeDidChangeNotification);
    }
    return inSetupMode_;
}
