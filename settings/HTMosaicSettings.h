#pragma once

#include "toolkit/_PWSettings.h"

// The split screen's tunables: whether side applications, pinning them and breadcrumbs are on.
class HTMosaicSettings : public _PWSettings {
public:
    HTMosaicSettings();

    // Side applications on split-screen devices, pinning where every split-screen feature is
    // supported, breadcrumbs off.
    void setDefaultValues() override;

    bool enableSideApps() const { return boolForKey("enableSideApps"); }
    void setEnableSideApps(bool enable) { setBoolForKey(enable, "enableSideApps"); }
    bool enablePinningSideApps() const { return boolForKey("enablePinningSideApps"); }
    void setEnablePinningSideApps(bool enable) { setBoolForKey(enable, "enablePinningSideApps"); }
    bool enableBreadcrumbs() const { return boolForKey("enableBreadcrumbs"); }
    void setEnableBreadcrumbs(bool enable) { setBoolForKey(enable, "enableBreadcrumbs"); }
    // Tints every layout element's view so that the split screen's pieces can be told apart.
    bool debugSceneColors() const { return boolForKey("debugSceneColors"); }
    void setDebugSceneColors(bool enable) { setBoolForKey(enable, "debugSceneColors"); }
};
