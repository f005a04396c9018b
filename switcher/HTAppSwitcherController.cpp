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
    else if (height > 0) {
        // In single precision, as the cards were drawn for: 568 points come to 270 then, where a
        // double product falls just short and floors to 269.
        const float points = static_cast<float>(height);
        scale = std::floor(points * 0.4753521f) / points;
    } else
        scale = 0.5;
    return scale;
}
