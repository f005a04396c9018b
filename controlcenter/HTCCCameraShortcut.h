#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's button that opens the camera.
class HTCCCameraShortcut : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "com.varnel.camera"; }
    static std::string displayName();
};
