#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <string>

// Something to do once the user has unlocked: the lock screen keeps one such context and runs
// its action after a successful unlock.
class HTLockScreenActionContext : public FNObject {
public:
    const std::string& identifier() const { return identifier_; }
    bool requiresUIUnlock() const { return requiresUIUnlock_; }
    bool deactivateAwayController() const { return deactivateAwayController_; }
    bool canBypassPinLock() const { return canBypassPinLock_; }
    const std::function<void()>& action() const { return action_; }

    std::string description() const override;

protected:
    std::string identifier_;
    bool requiresUIUnlock_ = false;
    bool deactivateAwayController_ = false;
    bool canBypassPinLock_ = false;
    std::function<void()> action_;
};

class HTMutableLockScreenActionContext : public HTLockScreenActionContext {
public:
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    void setRequiresUIUnlock(bool required) { requiresUIUnlock_ = required; }
    void setDeactivateAwayController(bool deactivate) { deactivateAwayController_ = deactivate; }
    void setCanBypassPinLock(bool bypass) { canBypassPinLock_ = bypass; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
};
