#include "core/HTLumenFeatureSwitches.h"

#include "settings/HTLumenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

namespace {

std::shared_ptr<HTLumenSettings> lumenSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->lumenSettings();
}

} // namespace

bool HTLumenOnMinusPageEnabled()
{
    static const bool enabled = lumenSettings()->enableLumenOnMinusPage();
    return enabled;
}

bool HTLumenHomeScreenGestureEnabled()
{
    static const bool enabled = lumenSettings()->enableLumenHomeScreenGesture();
    return enabled;
}
