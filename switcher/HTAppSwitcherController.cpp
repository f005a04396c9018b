#include "switcher/HTAppSwitcherController.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNProcessState.h"
#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWScreen.h"

#include <cmath>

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

double HTAppSwitcherController::pageScale()
{
    static double scale = 0;
    static const FNProcessStateReset kResetScale([] { scale = 0; });
    if (scale > 0)
        return scale;
    const double height = PWScreen::mainScreen()->_referenceBounds().size.height;
    if (HTDeviceIsTablet() || height > 568)
        scale = 0.5;
    else
        scale = height > 0 ? std::floor(height * 0.4753521) / height : 0.5;
    return scale;
}
