#include "workspace/HTWorkspaceNeighbours.h"

#include "applications/HTApplication.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationProcess.h"

bool HTNeighbourCarScreenHasActiveAlert()
{
    return false;
}

bool HTNeighbourIsShowingCarHomeScreen()
{
    return false;
}

bool HTNeighbourIsAlertActivationPending()
{
    return false;
}

void HTNeighbourDeactivateAlertsAfterLaunch() {}

void HTNeighbourShellDidReceiveMemoryWarning() {}

bool HTNeighbourIsUIUnlocking()
{
    return false;
}

void HTNeighbourDisableReachabilityImmediately() {}

void HTNeighbourCountReachabilityDismissalByHome() {}

bool HTNeighbourShouldAutoRelaunchAfterExit(const std::shared_ptr<HTApplication>& application)
{
    if (!application || !application->_dataStore())
        return false;
    if (!application->_dataStore()->safeObjectForKeyOfType("HTApplicationAutoLaunchForVoIP", FNValue::Type::Boolean).boolValue())
        return false;
    const auto& exit = application->lastExitContext();
    return !exit || (exit->terminationReason() != 1 && (exit->exitReason() & (0x1 | 0x10)) == 0);
}

bool HTNeighbourIsWatchApplication(const std::shared_ptr<HTApplication>&)
{
    return false;
}

bool HTNeighbourHasAnyAlertImpersonator(const std::shared_ptr<HTApplication>&)
{
    return false;
}

bool HTNeighbourIsSyncRestoring()
{
    return false;
}

bool HTNeighbourIsSyncResetting()
{
    return false;
}

void HTNeighbourSyncFinishedTerminatingApplications() {}

void HTNeighbourRemoveStewardFromSwitcher() {}


void HTNeighbourReportFailedTestForExitOf(const std::string&) {}

void HTNeighbourLogThermalExitIfShowingOverheatUI() {}

void HTNeighbourWaitForUninstallsToComplete() {}

void HTNeighbourSaveShortcutStoresSynchronously() {}

void HTNeighbourSwitchAppGestureExtendLatchedOrientation() {}

