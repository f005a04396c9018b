#pragma once

#include "controlcenter/HTCCButtonModule.h"

// A module that switches one function of the device on or off: after a change it says the
// function is now on or off, and when the function cannot be used it says that.
class HTCCSettingModule : public HTCCButtonModule {
public:
    std::shared_ptr<HTControlCenterStatusUpdate> statusUpdate() const override;
    std::optional<std::string> unavailableText() const override;
};
