#pragma once

#include "controlcenter/HTCCSettingModule.h"

// The control-centre defaults' key for showing Wi-Fi and streaming as available, for demonstrations.
inline constexpr const char* kHTCCControlCenterDemoKey = "HTControlCenterDemo";

// The settings row's Wi-Fi switch, named for the wireless standard the device's region uses; on
// whatever the hardware says in the control centre's demo mode.
class HTCCWiFiSetting : public HTCCButtonModuleOf<HTCCWiFiSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "wifi"; }
    static std::string classDisplayName();
    ~HTCCWiFiSetting() override { _stopObserving(); }
    static bool isControlCenterDemo();

    std::optional<std::string> tallyKey() const override { return "wifi"; }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphWifi"; }
    void activate() override;
    void deactivate() override;

protected:
    void _updateState() override;
    bool _toggleState() override;
};
