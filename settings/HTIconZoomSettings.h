#pragma once

#include "settings/HTIconAnimationSettings.h"

#include <memory>

class TNSModule;

// An icon animator that zooms: whether the icon labels fade out with the zoom.
class HTIconZoomSettings : public HTIconAnimationSettings {
public:
    static std::shared_ptr<TNSModule> settingsControllerModule();
    HTIconZoomSettings();

    void setDefaultValues() override;

    bool labelAlphaWithZoom() const;
    void setLabelAlphaWithZoom(bool flag) { setBoolForKey(flag, "labelAlphaWithZoom"); }
};
