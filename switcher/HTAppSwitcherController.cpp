#include "switcher/HTAppSwitcherController.h"

#include "foundation/FNProcessState.h"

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
