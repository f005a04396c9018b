#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's button that opens the camera.
class HTCCCameraShortcut : public HTCCButtonModuleOf<HTCCCameraShortcut, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "com.varnel.camera"; }
    static std::string classDisplayName();
};
