#include "switcher/HTAppSwitcherController.h"

namespace {

bool performMigrationTasks = false;

} // namespace

void HTAppSwitcherController::setPerformTamarindMigrationTasksWhenLoaded(bool flag)
{
    performMigrationTasks = flag;
}

bool HTAppSwitcherController::performTamarindMigrationTasksWhenLoaded()
{
    return performMigrationTasks;
}
