#pragma once

#include "foundation/FNObject.h"

#include <map>

// The lock screen's controller, as far as others set its activation settings.
class HTLockScreenViewController : public FNObject {
public:
    void setFlagForActivationSetting(bool flag, int key) { activationFlags_[key] = flag; }
    bool boolForActivationSetting(int key) const
    {
        auto found = activationFlags_.find(key);
        return found != activationFlags_.end() && found->second;
    }

private:
    std::map<int, bool> activationFlags_;
};
