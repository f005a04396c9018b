#include "settings/HTMosaicSettings.h"

#include "core/HTPlatformController.h"

HTMosaicSettings::HTMosaicSettings()
{
    declareKey("enableSideApps", _PWSettingsKeyType::Bool);
    declareKey("enablePinningSideApps", _PWSettingsKeyType::Bool);
    declareKey("enableBreadcrumbs", _PWSettingsKeyType::Bool);
    declareKey("debugSceneColors", _PWSettingsKeyType::Bool);
}

void HTMosaicSettings::setDefaultValues()
{
    auto platform = HTPlatformController::sharedInstance();
    setEnableSideApps(platform->isMosaicDevice());
    setEnablePinningSideApps(platform->supportsAllMosaicFeatures());
    setEnableBreadcrumbs(false);
    setDebugSceneColors(false);
}
