#pragma once

#include "controlcenter/HTCCSettingModule.h"
#include "telephony/RadioSwitchPreferences.h"

// The settings row's airplane-mode switch, mirrored for right-to-left interfaces.
class HTCCAirplaneModeSetting : public HTCCButtonModuleOf<HTCCAirplaneModeSetting, HTCCSettingModule>,
                                public RadioSwitchPreferencesDelegate {
public:
    static std::optional<std::string> classIdentifier() { return "airplaneMode"; }
    static std::string classDisplayName();
    ~HTCCAirplaneModeSetting() override;

    std::optional<std::string> tallyKey() const override { return "airplanemode"; }
    std::optional<std::string> glyphNameForState(unsigned) const override { return "ControlCenterGlyphAirplane"; }
    // The glyph faces the other way in a right-to-left interface.
    bool mirrorsGlyph() const;
    std::shared_ptr<PWImage> glyphImageForState(unsigned state) const override;
    void activate() override;
    void deactivate() override;

    // RadioSwitchPreferencesDelegate
    void airplaneModeChanged() override { _updateState(); }

protected:
    void _updateState() override;
    bool _toggleState() override;

private:
    std::shared_ptr<RadioSwitchPreferences> airplaneModeController_;
};
