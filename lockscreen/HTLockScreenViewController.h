#pragma once

#include "alerts/HTAlert.h"

#include <map>

// The lock screen's controller: the alert the workspace shows while the user interface is
// locked, as far as others set its activation settings and the idle timer asks it.
class HTLockScreenViewController : public HTAlert {
public:
    // The lock screen runs its own short idle timer, lets it dim the screen and lock again.
    bool wantsLockScreenIdleTimer() const { return true; }
    bool wantsScreenToAutoDim() const { return true; }
    bool canRelockForAutoDimTimer() const { return true; }
    bool isLockScreenPluginViewVisible() const { return false; }

    void setFlagForActivationSetting(bool flag, int key) { activationFlags_[key] = flag; }
    bool boolForActivationSetting(int key) const
    {
        auto found = activationFlags_.find(key);
        return found != activationFlags_.end() && found->second;
    }

private:
    std::map<int, bool> activationFlags_;
};
