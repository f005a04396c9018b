#pragma once

#include "controlcenter/HTCCButtonModule.h"

// The shortcut row's screen-recording button: in the row by default only on internal installs, and
// gone when the control-centre defaults disable it.
class HTCCRecordScreenShortcut : public HTCCButtonModule {
public:
    static std::optional<std::string> identifier() { return "recordScreen"; }
    static std::string displayName();
    static bool isSupported(int section);
    static bool enabledByDefault();
};
