#pragma once

#include "foundation/FNObject.h"

#include <memory>

// Whether the device is in setup mode: the setup assistant runs instead of the home screen.
class HTSetupManager : public FNObject {
public:
    static std::shared_ptr<HTSetupManager> sharedInstance();

    bool isInSetupMode() const { return inSetupMode_; }
    void setInSetupModeForTesting(bool inSetupMode) { inSetupMode_ = inSetupMode; }

private:
    bool inSetupMode_ = false;
};
