#include "switcher/HTAppSwitcherController.h"

#include "core/HTCommon.h"
#include "foundation/FNProcessState.h"
#include "hearthuiservices/HTUICommon.h"

namespace {

bool performMigrationTasks = false;
const FNProcessStateReset kResetMigrationTasks([] { performMigrationTasks = false; });

} // namespace

void HTAppSwitcherController::setPerformTamarindMigrationTasksWhenLoaded(bool flag)
{
    performMigrationTasks = flag;
}

bool HTAppSwitcherController::performTamarindMigrationTasksWhenLoaded()
{
    return performMigrationTasks;
}

bool HTAppSwitcherController::shouldProvideSnapshotIfPossible()
{
    return HTGraphicsQuality() == kHTUIGraphicsQualityLowest;
}
