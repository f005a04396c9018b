#pragma once

#include "foundation/FNObject.h"

// The split screen's tunables: whether side applications, pinning them and breadcrumbs are on.
class HTMosaicSettings : public FNObject {
public:
    HTMosaicSettings() { setDefaultValues(); }

    // Side applications on split-screen devices, pinning where every split-screen feature is
    // supported, breadcrumbs off.
    void setDefaultValues();

    bool enableSideApps() const { return enableSideApps_; }
    void setEnableSideApps(bool enable) { enableSideApps_ = enable; }
    bool enablePinningSideApps() const { return enablePinningSideApps_; }
    void setEnablePinningSideApps(bool enable) { enablePinningSideApps_ = enable; }
    bool enableBreadcrumbs() const { return enableBreadcrumbs_; }
    void setEnableBreadcrumbs(bool enable) { enableBreadcrumbs_ = enable; }

private:
    bool enableSideApps_ = false;
    bool enablePinningSideApps_ = false;
    bool enableBreadcrumbs_ = false;
};
