#include "workspace/HTMainWorkspace.h"

#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "device/HTBatteryUsage.h"
#include "hearthfoundation/HTFLog.h"
#include "shortcuts/HTApplicationShortcutStoreManager.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "device/HTThermalController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

void HTMainWorkspace::systemServicePrepareForExitAndRelaunch(const std::shared_ptr<SHSystemService>&, bool)
{
    _prepareForExit();
}

void HTMainWorkspace::systemServicePrepareForShutdownAndReboot(const std::shared_ptr<SHSystemService>&, bool)
{
    _prepareForExit();
}

void HTMainWorkspace::_prepareForExit()
{
    if (HTFLogEnabled()) {
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->writeLogFile();
    }
    HTSaveBatteryUsageToDefaults();
    // The next start counts as clean, also after a relaunch.
    HTWorkspaceRemoveShutdownCookie();
    auto lockScreenManager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    if (lockScreen && lockScreen->isShowingOverheatUI())
        HTThermalController::logThermalEvent("ThermalUIAlertExit");
    if (auto registry = HTApplicationController::sharedInstanceIfExists())
        registry->waitForUninstallsToComplete();
    HTApplicationShortcutStoreManager::sharedManager()->saveSynchronously();
}
