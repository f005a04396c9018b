#pragma once

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"

// The lock screen's controller: the alert the workspace shows while the user interface is
// locked, as far as others set its activation settings and the idle timer asks it.
class HTLockScreenViewController : public HTAlert {
public:
    // The lock screen runs its own short idle timer, lets it dim the screen and lock again.
    bool wantsLockScreenIdleTimer() const { return true; }
    bool wantsScreenToAutoDim() const { return true; }
    bool canRelockForAutoDimTimer() const { return true; }
    bool isLockScreenPluginViewVisible() const { return false; }

    // A phone call starts from the lock screen; the count is what the lock screen has been told.
    void noteStartingPhoneCallWhileUILocked() { ++startingPhoneCallWhileUILockedCount_; }
    int startingPhoneCallWhileUILockedCount() const { return startingPhoneCallWhileUILockedCount_; }

    void setFlagForActivationSetting(GWSettingFlag flag, int key) { activationSettings_.setFlagForActivationSetting(flag, key); }
    bool boolForActivationSetting(int key) const { return activationSettings_.boolForActivationSetting(key); }
    void setObjectForActivationSetting(const FNValue& object, int key) { activationSettings_.setObjectForSetting(object, key); }
    FNValue objectForActivationSetting(int key) const { return activationSettings_.objectForSetting(key); }

private:
    HTActivationSettings activationSettings_;
    int startingPhoneCallWhileUILockedCount_ = 0;
};
