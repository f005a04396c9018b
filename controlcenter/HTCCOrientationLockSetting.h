/*
 * Declares the rotation lock button, whose glyph follows its enabled bit and whose usage is
 * counted under a different key from its identifier.
 */
#pragma once

#include "controlcenter/HTCCSettingModule.h"

// The settings row's rotation lock, hidden where the ringer switch locks the rotation.
class HTCCOrientationLockSetting : public HTCCButtonModuleOf<HTCCOrientationLockSetting, HTCCSettingModule> {
public:
    static std::optional<std::string> classIdentifier() { return "orientationLock"; }
    static std::string classDisplayName();
    // Observation ends here too, for a module destroyed without deactivate having run.
    ~HTCCOrientationLockSetting() override { _stopObserving(); }

    std::optional<std::string> tallyKey() const override { return "screenlock"; }
    std::optional<std::string> glyphNameForState(unsigned state) const override
    {
        // Just the enabled bit is tested, so the other state bits do not change the glyph.
        return state & kHTCCButtonModuleStateEnabled ? "ControlCenterGlyphOrientationLocked" : "ControlCenterGlyphOrientationUnlocked";
    }
    bool isRestricted() const override;
    void activate() override;
    void deactivate() override;

protected:
    void _updateState() override;
    bool _toggleState() override;
};
