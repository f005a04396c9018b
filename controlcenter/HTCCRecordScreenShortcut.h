#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's screen-recording button: in the row by default only on internal installs, and
// gone when the control-centre defaults disable it.
class HTCCRecordScreenShortcut : public HTCCButtonModuleOf<HTCCRecordScreenShortcut, HTCCButtonModule> {
public:
    static std::optional<std::string> classIdentifier() { return "recordScreen"; }
    static std::string classDisplayName();
    static bool isSupported(int section);
    static bool enabledByDefault();
};
