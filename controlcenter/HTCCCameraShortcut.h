#pragma once

#include "controlcenter/HTCCShortcutModule.h"

// The shortcut row's button that opens the camera; hidden where the camera is restricted.
class HTCCCameraShortcut : public HTCCShortcutModuleOf<HTCCCameraShortcut> {
public:
    static std::optional<std::string> classIdentifier() { return "com.varnel.camera"; }
    static std::string classDisplayName();
    HTCCCameraShortcut();

    std::optional<std::string> tallyKey() const override { return "camera"; }
    std::optional<std::string> glyphNameForState(unsigned) const override;
    bool isRestricted() const override;
};
