#include "settings/HTMosaicSettings.h"

#include "core/HTPlatformController.h"

void HTMosaicSettings::setDefaultValues()
{
    auto platform = HTPlatformController::sharedInstance();
    enableSideApps_ = platform->isMosaicDevice();
    enablePinningSideApps_ = platform->supportsAllMosaicFeatures();
    enableBreadcrumbs_ = false;
}
