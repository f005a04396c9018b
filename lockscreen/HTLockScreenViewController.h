#pragma once

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "lockscreen/HTLockScreenActionContext.h"

#include <memory>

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

    // What runs after the next successful unlock; hiding the passcode page without unlocking
    // (the user cancelled) drops it.
    const std::shared_ptr<HTLockScreenActionContext>& customLockScreenActionContext() const { return customActionContext_; }
    void setCustomLockScreenActionContext(std::shared_ptr<HTLockScreenActionContext> context)
    {
        customActionContext_ = std::move(context);
    }
    // The passcode page; nothing draws it yet, so it is this flag.
    bool isPasscodeLockVisible() const { return passcodeLockVisible_; }
    void setPasscodeLockVisibleAnimated(bool visible, bool /*animated*/)
    {
        passcodeLockVisible_ = visible;
        if (!visible)
            customActionContext_.reset();
    }
    bool isInScreenOffMode() const { return inScreenOffMode_; }
    void setInScreenOffMode(bool screenOff) { inScreenOffMode_ = screenOff; }
    // The user-interface lock ended: hides the passcode page and runs the custom action, once.
    void _didUnlockUI();

private:
    HTActivationSettings activationSettings_;
    std::shared_ptr<HTLockScreenActionContext> customActionContext_;
    bool passcodeLockVisible_ = false;
    bool inScreenOffMode_ = false;
    int startingPhoneCallWhileUILockedCount_ = 0;
};
