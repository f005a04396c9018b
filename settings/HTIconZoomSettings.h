#pragma once

#include "settings/HTIconAnimationSettings.h"

// An icon animator that zooms: whether the icon labels fade out with the zoom.
class HTIconZoomSettings : public HTIconAnimationSettings {
public:
    HTIconZoomSettings();

    void setDefaultValues() override;

    bool labelAlphaWithZoom() const { return boolForKey("labelAlphaWithZoom"); }
    void setLabelAlphaWithZoom(bool flag) { setBoolForKey(flag, "labelAlphaWithZoom"); }
};
