#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <optional>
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
    // The line a notification row shows under its content to say what unlocking from it does.
    const std::optional<std::string>& lockLabel() const { return lockLabel_; }

    std::string description() const override;

protected:
    std::string identifier_;
    bool requiresUIUnlock_ = false;
    bool deactivateAwayController_ = false;
    bool canBypassPinLock_ = false;
    std::function<void()> action_;
    std::optional<std::string> lockLabel_;
};

class HTMutableLockScreenActionContext : public HTLockScreenActionContext {
public:
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    void setRequiresUIUnlock(bool required) { requiresUIUnlock_ = required; }
    void setDeactivateAwayController(bool deactivate) { deactivateAwayController_ = deactivate; }
    void setCanBypassPinLock(bool bypass) { canBypassPinLock_ = bypass; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setLockLabel(std::optional<std::string> label) { lockLabel_ = std::move(label); }
};
