#pragma once

#include "controlcenter/HTCCSettingModule.h"

// The settings row's ringer mute, on tablets only, and hidden where the ringer switch mutes.
class HTCCMuteSetting : public HTCCButtonModuleOf<HTCCMuteSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "mute"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
    ~HTCCMuteSetting() override { _stopObserving(); }

    std::optional<std::string> tallyKey() const override { return "mute"; }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphMute"; }
    bool isRestricted() const override;
    void activate() override;
    void deactivate() override;

protected:
    void _updateState() override;
    bool _toggleState() override;
};
