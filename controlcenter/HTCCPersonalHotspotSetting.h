/*
 * Declares the hotspot button, which keeps one glyph for on and off and has a usage key spelled
 * differently from its identifier.
 */
#pragma once

#include "controlcenter/HTCCSettingModule.h"

// The settings row's personal-hotspot switch, off by default; unavailable without tethering.
class HTCCPersonalHotspotSetting : public HTCCButtonModuleOf<HTCCPersonalHotspotSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "personalHotspot"; }
    static std::string classDisplayName();
    static bool enabledByDefault();
    // Stops observing even when deactivate was not called, so no notification stays registered for
    // a destroyed module.
    ~HTCCPersonalHotspotSetting() override { _stopObserving(); }

    std::optional<std::string> tallyKey() const override { return "personalhotspot"; }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphHotspot"; }
    void activate() override;
    void deactivate() override;

protected:
    void _updateState() override;
    bool _toggleState() override;
};
